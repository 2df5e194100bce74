// Takes the screenshots of the user's guide (docs/guide/) from the real
// program under an X server, and writes the figures the guide quotes.
//
//   tolmex_guide_shots [--figures FILE] [--home DIR] OUTPUT_FOLDER [SECTION...]
//
// Each figure is kept under a key ("aerial.cov", "pond25.dep") as the
// program showed it, or as worked out from what it showed; FILE gets them
// as "key = value" lines, keeping the keys of sections not run this time.
// The guide's pages mark every figure they quote with its key, and
// tools/check_guide_figures.cpp compares the two.
//
// scripts/guide-screenshots runs it under Xvfb with a window manager. The
// program starts as tolmex does, on a copy of its folder (the shipped
// databases, default preferences) unpacked in a user's home (DIR, by
// default /home/user, data files in its Documents), and a script drives it
// as a user would: menus opened and chosen, buttons clicked, boxes typed
// into, each window found by its name. Every picture is the window with its frame, cut
// from the screen with ImageMagick's import.
//
// The script runs on a thread of its own so that the program's modal
// windows run their own event loops undisturbed: each action is handed to
// the GUI thread, and the script waits for the window it expects.
#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QMainWindow>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPointer>
#include <QProcess>
#include <QRegularExpression>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QScrollBar>
#include <QTextBrowser>
#include <QTextCursor>
#include <QTextDocument>
#include <QTreeWidget>
#include <QCheckBox>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <functional>
#include <map>
#include <stdexcept>
#include <thread>

#include "app/Startup.h"
#include "core/platform/AppState.h"
#include "core/platform/Prompt.h"
#include "core/ui/GuiPrompts.h"
#include "mainwin/ui/frmMain.h"
#include "results/PlotCurves.h"
#include "core/scenario/ResultData.h"
#include "toolbox/ui/frmTBGaussian.h"
#include "guide_figures.h"

namespace {

// ---------------------------------------------------------------------------
// The program's prompts: real message boxes; file dialogs answered by the
// script (their own look is the desktop's, not the program's).

class DriverPrompts final : public PromptService {
public:
    MsgResult messageBox(const QString& text, MsgButtons buttons, MsgIcon icon, const QString& title) override {
        return m_gui.messageBox(text, buttons, icon, title);
    }
    QString fileDialog(const FileRequest&) override {
        const QString answer = m_nextFile;
        m_nextFile.clear();
        return answer;
    }
    bool printDialog(PrintRequest&) override { return false; }
    bool printSetupDialog(PrintRequest&) override { return false; }
    bool fontDialog(FontChoice& font) override { return m_gui.fontDialog(font); }
    bool colorDialog(uint32_t& rgb) override { return m_gui.colorDialog(rgb); }
    bool inputBox(const QString& prompt, const QString& title, QString& value) override {
        if (!m_nextInput.isEmpty()) {
            value = m_nextInput;
            m_nextInput.clear();
            return true;
        }
        return m_gui.inputBox(prompt, title, value);
    }

    QString m_nextFile;
    QString m_nextInput;

private:
    GuiPrompts m_gui;
};

DriverPrompts* g_prompts = nullptr;

// ---------------------------------------------------------------------------
// The driver: called on the script's thread.

class Driver {
public:
    explicit Driver(QString outDir, QStringList only) : m_out(std::move(outDir)), m_only(std::move(only)) {}

    QString OutputFolder() const { return m_out; }
    // Whether the section is to run: all of them unless some were named.
    bool Wanted(const QString& section) const { return m_only.isEmpty() || m_only.contains(section); }
    // Whether pictures are taken: the run that sections start from takes
    // its own only when it is wanted, so that a section's retake changes
    // only that section's pictures.
    void TakePictures(bool on) { m_pictures = on; }

    // Runs f on the GUI thread and waits for its answer. f must not open a
    // modal window (use Post for that).
    template <typename F>
    auto Gui(F f) -> decltype(f()) {
        using R = decltype(f());
        if constexpr (std::is_void_v<R>) {
            QMetaObject::invokeMethod(qApp, f, Qt::BlockingQueuedConnection);
        } else {
            R r{};
            QMetaObject::invokeMethod(qApp, [&] { r = f(); }, Qt::BlockingQueuedConnection);
            return r;
        }
    }
    // Hands f to the GUI thread without waiting: commands that open modal
    // windows.
    void Post(std::function<void()> f) { QMetaObject::invokeMethod(qApp, std::move(f), Qt::QueuedConnection); }

    static void Pause(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

    // Waits until pred (run on the GUI thread) holds.
    void WaitUntil(const std::function<bool()>& pred, const QString& what, int timeoutMs = 120000) {
        for (int waited = 0; !Gui([&] { return pred(); }); waited += 50) {
            if (waited > timeoutMs) {
                // The screen as it stood, to see what got in the way.
                QProcess::execute(QStringLiteral("import"), {QStringLiteral("-window"), QStringLiteral("root"),
                                                             QDir(m_out).filePath(QStringLiteral("timed-out.png"))});
                throw std::runtime_error("timed out waiting for " + what.toStdString());
            }
            Pause(50);
        }
    }

    // The visible top-level window of that name, once it shows.
    QPointer<QWidget> Window(const QString& name, int timeoutMs = 120000) {
        QPointer<QWidget> found;
        WaitUntil(
            [&] {
                for (QWidget* w : QApplication::topLevelWidgets())
                    if (w->isVisible() && w->objectName() == name) found = w;
                return !found.isNull();
            },
            name, timeoutMs);
        WaitFramed(found);
        return found;
    }
    // Waits until the window manager has framed the window (its title bar
    // belongs in the picture) and the window has drawn itself.
    bool WaitFramed(const QPointer<QWidget>& w) {
        bool framed = false;
        for (int waited = 0; waited < 1500 && !framed; waited += 50) {
            framed = Gui([&] { return w && w->frameGeometry().top() < w->geometry().top(); });
            if (!framed) Pause(50);
        }
        Pause(400);
        return framed;
    }
    // The message box that shows next.
    QPointer<QMessageBox> Box(int timeoutMs = 60000) {
        QPointer<QMessageBox> box;
        WaitUntil(
            [&] {
                box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
                return !box.isNull() && box->isVisible();
            },
            QStringLiteral("a message box"), timeoutMs);
        WaitFramed(box.data());
        return box;
    }
    // The message box that shows within the time, or none.
    QPointer<QMessageBox> MaybeBox(int ms) {
        for (int waited = 0; waited < ms; waited += 100) {
            QPointer<QMessageBox> box =
                Gui([] { return QPointer<QMessageBox>(qobject_cast<QMessageBox*>(QApplication::activeModalWidget())); });
            if (box) {
                WaitFramed(box.data());
                return box;
            }
            Pause(100);
        }
        return {};
    }
    QString BoxText(const QPointer<QMessageBox>& box) {
        return Gui([&] { return box ? box->text() : QString(); });
    }
    // Answers the box with its button of that role.
    void Answer(const QPointer<QMessageBox>& box, QMessageBox::StandardButton button) {
        if (!Gui([&] { return box && box->button(button); }))
            throw std::runtime_error("no such button on the box: " + BoxText(box).toStdString());
        Post([box, button] {
            if (box && box->button(button)) box->button(button)->click();
        });
        WaitUntil([box] { return box.isNull() || !box->isVisible(); }, QStringLiteral("the box to close"));
        Pause(200);
    }
    void WaitClosed(const QPointer<QWidget>& w) {
        WaitUntil([w] { return w.isNull() || !w->isVisible(); }, QStringLiteral("a window to close"));
        Pause(200);
    }

    template <typename T = QWidget>
    T* Control(const QPointer<QWidget>& form, const QString& name) {
        T* c = Gui([&]() -> T* { return form ? form->findChild<T*>(name) : nullptr; });
        if (!c) throw std::runtime_error("no control " + name.toStdString());
        return c;
    }

    // A click, as the user gives it; the command may open a modal window.
    void Click(const QPointer<QWidget>& form, const QString& name) {
        QAbstractButton* b = Control<QAbstractButton>(form, name);
        Post([b] { b->click(); });
        Pause(300);
    }
    // Typing over the box's text.
    void Type(const QPointer<QWidget>& form, const QString& name, const QString& text) {
        QLineEdit* box = Control<QLineEdit>(form, name);
        Gui([&] {
            box->setFocus();
            box->selectAll();
            box->insert(text);
        });
    }
    QString Text(const QPointer<QWidget>& form, const QString& name) {
        QWidget* w = Control(form, name);
        return Gui([&] {
            if (auto* e = qobject_cast<QLineEdit*>(w)) return e->text();
            if (auto* c = qobject_cast<QComboBox*>(w)) return c->currentText();
            if (auto* b = qobject_cast<QAbstractButton*>(w)) return b->text();
            return w->property("text").toString();
        });
    }
    // Picks the list's entry that reads text, as a click on it does.
    void Choose(const QPointer<QWidget>& form, const QString& name, const QString& text) {
        QComboBox* list = Control<QComboBox>(form, name);
        const int index = Gui([&] { return list->findText(text); });
        if (index < 0) throw std::runtime_error("no entry " + text.toStdString() + " in " + name.toStdString());
        Post([list, index] {
            list->setCurrentIndex(index);
            Q_EMIT list->activated(index);
        });
        Pause(300);
    }
    void Tab(const QPointer<QWidget>& form, const QString& name, int index) {
        QTabWidget* tabs = Control<QTabWidget>(form, name);
        Gui([&] { tabs->setCurrentIndex(index); });
        Pause(300);
    }

    // Ticks or clears a check box, or selects an option, with a click.
    void Set(const QPointer<QWidget>& form, const QString& name, bool on = true) {
        QAbstractButton* b = Control<QAbstractButton>(form, name);
        if (Gui([&] { return b->isChecked(); }) != on) Click(form, name);
    }
    // The scenario's folder: data files the script saves and opens.
    QString DataFile(const QString& name) const { return QDir(m_data).filePath(name); }
    void SetDataFolder(const QString& folder) { m_data = folder; }
    // The answer of the next file dialog.
    void NextFile(const QString& path) {
        Gui([&] { g_prompts->m_nextFile = path; });
    }

    // Closes a dialog as Esc does.
    void Cancel(const QPointer<QWidget>& form) {
        Post([form] {
            if (auto* dialog = qobject_cast<QDialog*>(form.data())) dialog->reject();
        });
        WaitClosed(form);
    }
    // Opens the window a button opens, takes its picture, reads it and
    // closes it.
    void Look(const QPointer<QWidget>& form, const QString& button, const QString& window, const QString& shot,
              const std::function<void(const QPointer<QWidget>&)>& read = {}) {
        Click(form, button);
        QPointer<QWidget> w = Window(window);
        Shot(shot, w);
        if (read) read(w);
        Cancel(w);
    }

    // Opens the menus along path (object names from the menu bar down),
    // takes the picture shot of the open menus when named, and chooses the
    // last item.
    void Menu(const QPointer<QWidget>& window, const QStringList& path, const QString& shot = {}) {
        QMenuBar* bar = Gui([&] { return static_cast<QMainWindow*>(window.data())->menuBar(); });
        QMenu* menu = Control<QMenu>(window, path.first());
        Gui([&] { bar->setActiveAction(menu->menuAction()); });
        WaitUntil([menu] { return menu->isVisible(); }, path.first());
        Pause(300);
        QList<QWidget*> open{window.data(), menu};
        for (int i = 1; i < path.size(); ++i) {
            QAction* item = Gui([&]() -> QAction* {
                for (QAction* a : menu->actions())
                    if (a->objectName() == path[i] || (a->menu() && a->menu()->objectName() == path[i])) return a;
                return nullptr;
            });
            if (!item) throw std::runtime_error("no menu item " + path[i].toStdString());
            Gui([&] { menu->setActiveAction(item); });
            Pause(150);
            if (QMenu* sub = Gui([&] { return item->menu(); }); sub && i + 1 < path.size()) {
                Gui([&] { QApplication::postEvent(menu, new QKeyEvent(QEvent::KeyPress, Qt::Key_Right, Qt::NoModifier)); });
                WaitUntil([sub] { return sub->isVisible(); }, path[i]);
                Pause(300);
                menu = sub;
                open << sub;
                continue;
            }
            if (!shot.isEmpty()) Shot(shot, open);
            const bool enabled = Gui([&] { return item->isEnabled(); });
            if (!enabled) throw std::runtime_error("menu item disabled: " + path[i].toStdString());
            Post([menu] {
                QApplication::postEvent(menu, new QKeyEvent(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier));
            });
            Pause(400);
            return;
        }
        if (!shot.isEmpty()) Shot(shot, open);
        Gui([&] { QApplication::postEvent(menu, new QKeyEvent(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier)); });
        Pause(200);
        Gui([&] { bar->setActiveAction(nullptr); });
        Pause(200);
    }

    // The picture of the windows (with their frames), cut from the screen.
    void Shot(const QString& name, const QList<QWidget*>& windows, int settleMs = 500) {
        if (!m_pictures) return;
        QList<QPointer<QWidget>> alive;
        for (QWidget* w : windows) alive << QPointer<QWidget>(w);
        Pause(settleMs);
        // The X windows to cut out: each top-level window's, a control's
        // area within its window.
        const QList<std::pair<WId, QRect>> parts = Gui([&] {
            QList<std::pair<WId, QRect>> r;
            for (const QPointer<QWidget>& w : alive) {
                if (!w || !w->isVisible()) continue;
                if (w->isWindow())
                    r.append({w->winId(), QRect()});
                else
                    r.append({0, QRect(w->mapToGlobal(QPoint(0, 0)), w->size())});
            }
            return r;
        });
        if (parts.isEmpty()) {
            std::printf("warning: %s not taken: its window has gone\n", qPrintable(name));
            return;
        }
        QRect area;
        for (const auto& [wid, rect] : parts) area = area.united(wid ? FrameRect(wid) : rect);
        area = area.intersected(QRect(0, 0, 1366, 768));
        const QString file = QDir(m_out).filePath(name + QStringLiteral(".png"));
        const QString crop = QStringLiteral("%1x%2+%3+%4").arg(area.width()).arg(area.height()).arg(area.x()).arg(area.y());
        const int rc = QProcess::execute(QStringLiteral("import"),
                                         {QStringLiteral("-window"), QStringLiteral("root"), QStringLiteral("-crop"), crop,
                                          QStringLiteral("+repage"), file});
        if (rc != 0) throw std::runtime_error("import failed for " + name.toStdString());
        std::printf("shot %s\n", qPrintable(name));
        std::fflush(stdout);
    }

    // The screen rectangle of the window with the frame the window manager
    // put round it: the window's ancestor that is a child of the root.
    static QRect FrameRect(WId wid) {
        const auto info = [](const QStringList& args) {
            QProcess p;
            p.start(QStringLiteral("xwininfo"), args);
            p.waitForFinished();
            return QString::fromLocal8Bit(p.readAllStandardOutput());
        };
        const auto hex = [](const QString& text, const QString& label) -> WId {
            const QRegularExpression re(label + QStringLiteral(":\\s*(0x[0-9a-fA-F]+)"));
            const auto m = re.match(text);
            return m.hasMatch() ? m.captured(1).toULongLong(nullptr, 16) : 0;
        };
        WId frame = wid;
        for (int depth = 0; depth < 8; ++depth) {
            const QString tree = info({QStringLiteral("-tree"), QStringLiteral("-id"), QString::number(frame)});
            const WId root = hex(tree, QStringLiteral("Root window id"));
            const WId parent = hex(tree, QStringLiteral("Parent window id"));
            if (!parent || parent == root) break;
            frame = parent;
        }
        const QString geometry = info({QStringLiteral("-id"), QString::number(frame)});
        const auto number = [&](const char* label) {
            const QRegularExpression re(QLatin1String(label) + QStringLiteral(":\\s*(-?[0-9]+)"));
            return re.match(geometry).captured(1).toInt();
        };
        return QRect(number("Absolute upper-left X"), number("Absolute upper-left Y"), number("Width"),
                     number("Height"));
    }
    void Shot(const QString& name, const QPointer<QWidget>& w) { Shot(name, QList<QWidget*>{w.data()}); }

    // A figure the guide quotes: the number the text shows.
    static void Figure(const QString& key, const QString& shown) {
        static const QRegularExpression number(QStringLiteral("-?[0-9]+(?:\\.[0-9]+)?(?:[Ee][-+]?[0-9]+)?"));
        const auto m = number.match(shown);
        // No number ("out of range!"): the check says what was shown.
        const QString value = m.hasMatch() ? m.captured(0) : shown.simplified();
        Figures()[key] = value;
        std::printf("figure %s = %s\n", qPrintable(key), qPrintable(value));
        std::fflush(stdout);
    }
    // A figure worked out from others.
    static void Figure(const QString& key, double value) {
        if (std::isfinite(value)) return Figure(key, QString::number(value, 'g', 10));
        Figures()[key] = QStringLiteral("none");
        std::printf("figure %s = none\n", qPrintable(key));
    }
    static double FigureValue(const QString& key) {
        if (!Figures().contains(key)) throw std::runtime_error("no figure " + key.toStdString());
        return Figures().at(key).toDouble();
    }
    static GuideFigures& Figures() {
        static GuideFigures figures;
        return figures;
    }
    // What the program said, for the one who runs the script to read.
    static void Note(const QString& what, const QString& text) {
        std::printf("note %s: %s\n", qPrintable(what), qPrintable(text));
        std::fflush(stdout);
    }

private:
    QString m_out;
    QStringList m_only;
    bool m_pictures = true;
    QString m_data;
};

// ---------------------------------------------------------------------------
// The script.

// The run of the scenario as it stands: Run > Run Tolmex 8.26
// Calculations, Start, the dialog at its end; Close.
void RunModel(Driver& d, const QPointer<QWidget>& main, const QString& shot = {}) {
    d.Menu(main, {QStringLiteral("mnuRun"), QStringLiteral("mnuRunRun")}, shot.isEmpty() ? QString() : shot + QStringLiteral("-menu"));
    // Results already there: the run asks before it replaces them.
    if (QPointer<QMessageBox> again = d.MaybeBox(1500)) d.Answer(again, QMessageBox::Ok);
    QPointer<QWidget> calc = d.Window(QStringLiteral("frmCalc"));
    if (d.Text(calc, QStringLiteral("cmdStartStop")).contains(QStringLiteral("Start"))) d.Click(calc, QStringLiteral("cmdStartStop"));
    // The input check's warnings ask whether to go on: the guide's runs
    // should raise none, so each is reported.
    for (;;) {
        if (QPointer<QMessageBox> warning = d.MaybeBox(500)) {
            Driver::Note(QStringLiteral("RUN WARNING"), d.BoxText(warning));
            d.Answer(warning, QMessageBox::Yes);
            continue;
        }
        if (d.Gui([calc] { return !calc || !calc->findChild<QAbstractButton*>(QStringLiteral("cmdStartStop"))->isEnabled(); }))
            break;
    }
    Driver::Pause(300);
    if (!shot.isEmpty()) d.Shot(shot, calc);
    d.Click(calc, QStringLiteral("cmdClose"));
    d.WaitClosed(calc);
}

// The numbers of the Numerical Values window, as run.d10, run.appeff, ...
void NumericsFigures(Driver& d, const QPointer<QWidget>& w, const QString& run) {
    for (const char* name : {"lblD10", "lblVMD", "lblD90", "lblSpan", "lblF141", "lblDriftPotential", "lblCOV",
                             "lblMeanDep", "lblCanDep", "lblAppEff", "lblDownwindDep", "lblAirborneDrift", "lblEvapFrac"})
        Driver::Figure(run + QLatin1Char('.') + QString::fromLatin1(name + 3).toLower(), d.Text(w, QLatin1String(name)));
}

// Edit > Preferences: deposition as a fraction of the applied amount, as
// the main window's note advises.
void DepositionAsFraction(Driver& d, const QPointer<QWidget>& main, const QString& shot) {
    d.Menu(main, {QStringLiteral("mnuEdit"), QStringLiteral("mnuPrefs")});
    QPointer<QWidget> prefs = d.Window(QStringLiteral("frmPrefs"));
    d.Set(prefs, QStringLiteral("chkUnitsDepFraction"));
    d.Set(prefs, QStringLiteral("chkUnitsFluxFraction"));
    if (!shot.isEmpty()) d.Shot(shot, prefs);
    d.Click(prefs, QStringLiteral("cmdOK"));
    d.WaitClosed(prefs);
}

// The same field and weather for the aerial and the ground run: a medium
// spray, 10 mph straight across the spray lines, 75 deg F, 60 %, no canopy.
void MediumSpray(Driver& d, const QPointer<QWidget>& main, const QString& shot) {
    d.Click(main, QStringLiteral("cmdEditDSD"));
    QPointer<QWidget> dsd = d.Window(QStringLiteral("frmDropDist"));
    d.Click(dsd, QStringLiteral("optDistType_0"));
    d.Choose(dsd, QStringLiteral("cboASAEtype"), QStringLiteral("M class centre (aerial)"));
    if (!shot.isEmpty()) {
        d.Shot(shot, dsd);
        Driver::Figure(QStringLiteral("dsd.medium.vmd"), d.Text(dsd, QStringLiteral("lblVMD")));
        Driver::Figure(QStringLiteral("dsd.medium.span"), d.Text(dsd, QStringLiteral("lblRelSpan")));
    }
    d.Click(dsd, QStringLiteral("cmdOK"));
    d.WaitClosed(dsd);
}

void Weather(Driver& d, const QPointer<QWidget>& main) {
    d.Type(main, QStringLiteral("txtMetWindSpeed"), QStringLiteral("10"));
    d.Type(main, QStringLiteral("txtMetWindDir"), QStringLiteral("-90"));
    d.Type(main, QStringLiteral("txtMetTemperature"), QStringLiteral("75"));
    d.Type(main, QStringLiteral("txtMetHumidity"), QStringLiteral("60"));
}

void NoCanopy(Driver& d, const QPointer<QWidget>& main) {
    d.Click(main, QStringLiteral("cmdEditCanopy"));
    QPointer<QWidget> canopy = d.Window(QStringLiteral("frmCanopy"));
    d.Click(canopy, QStringLiteral("optCanType_0"));
    d.Click(canopy, QStringLiteral("cmdOK"));
    d.WaitClosed(canopy);
}

void FirstAerialRun(Driver& d, const QPointer<QWidget>& main) {
    DepositionAsFraction(d, main, QStringLiteral("preferences-fraction"));
    d.Type(main, QStringLiteral("txtRunTitle"), QStringLiteral("First aerial run: AT-502, medium spray, 10 mph"));

    // The aircraft from the library, and the nozzles along its wing.
    d.Click(main, QStringLiteral("cmdEditAc"));
    QPointer<QWidget> aircraft = d.Window(QStringLiteral("frmAircraft"));
    d.Click(aircraft, QStringLiteral("cmdLibrary_2"));
    QPointer<QWidget> library = d.Window(QStringLiteral("frmAircraftLib"));
    d.Choose(library, QStringLiteral("cboFilter_0"), QStringLiteral("Air Tractor AT-502"));
    d.Shot(QStringLiteral("aircraft-library"), library);
    d.Click(library, QStringLiteral("cmdOK"));
    d.WaitClosed(library);
    d.Shot(QStringLiteral("aircraft-editor"), aircraft);
    for (const char* field : {"SemiSpan", "Weight", "TypSpeed"})
        Driver::Figure(QStringLiteral("aircraft.") + QString::fromLatin1(field).toLower(),
                       d.Text(aircraft, QStringLiteral("txt") + QLatin1String(field)));
    d.Click(aircraft, QStringLiteral("cmdOK"));
    auto box = d.Box();
    d.Shot(QStringLiteral("aircraft-nozzle-question"), QList<QWidget*>{box.data()});
    {
        // The row it offers: its share of the wingspan, then its spacing.
        static const QRegularExpression number(QStringLiteral("[0-9]+(?:\\.[0-9]+)?"));
        auto m = number.globalMatch(d.BoxText(box));
        for (const char* key : {"aircraft.question.extent", "aircraft.question.spacing"})
            if (m.hasNext()) Driver::Figure(QLatin1String(key), m.next().captured(0));
    }
    d.Answer(box, QMessageBox::Yes);
    d.WaitClosed(aircraft);

    d.Type(main, QStringLiteral("txtReleaseHeight"), QStringLiteral("10"));
    d.Type(main, QStringLiteral("txtAcFlightLines"), QStringLiteral("20"));

    d.Look(main, QStringLiteral("cmdEditNozzles"), QStringLiteral("frmNozzles"), QStringLiteral("nozzles"),
           [&d](const QPointer<QWidget>& w) { Driver::Figure(QStringLiteral("nozzles.count"), d.Text(w, QStringLiteral("lblNumNoz"))); });
    MediumSpray(d, main, QStringLiteral("drop-size-reference"));
    d.Look(main, QStringLiteral("cmdEditCarrier"), QStringLiteral("frmSprayMat"), QStringLiteral("spray-material"),
           [&d](const QPointer<QWidget>& w) {
               Driver::Figure(QStringLiteral("material.rate"), d.Text(w, QStringLiteral("txtFlowRate")));
               Driver::Figure(QStringLiteral("material.active"), d.Text(w, QStringLiteral("txtActive")));
               Driver::Figure(QStringLiteral("material.nonvol"), d.Text(w, QStringLiteral("txtNonvol")));
           });
    Weather(d, main);
    d.Look(main, QStringLiteral("cmdStability"), QStringLiteral("frmStability"), QStringLiteral("stability"));
    // A field crop: no canopy, the bare surface's roughness.
    NoCanopy(d, main);
    d.Look(main, QStringLiteral("cmdSurfaceDetails"), QStringLiteral("frmSurfaceDetails"), QStringLiteral("surface-details"),
           [&d](const QPointer<QWidget>& w) { // Without a canopy the first row is the surface's roughness.
               Driver::Figure(QStringLiteral("surface.roughness"), d.Text(w, QStringLiteral("txtCanopyHeight"))); });

    d.Type(main, QStringLiteral("txtSwathWidth"), QStringLiteral("60"));
    d.Type(main, QStringLiteral("txtSwathDisp"), QStringLiteral("0"));
    d.Shot(QStringLiteral("first-run-main-window"), main);

    d.NextFile(d.DataFile(QStringLiteral("first-aerial-run.tq")));
    d.Menu(main, {QStringLiteral("mnuFile"), QStringLiteral("mnuSaveAs")});
    Driver::Pause(500);

    RunModel(d, main, QStringLiteral("run-dialog"));

    d.Menu(main, {QStringLiteral("mnuView"), QStringLiteral("mnuViewNumerics")});
    QPointer<QWidget> numerics = d.Window(QStringLiteral("frmNumerics"));
    d.Shot(QStringLiteral("numerical-values"), numerics);
    NumericsFigures(d, numerics, QStringLiteral("aerial"));
    Driver::Figure(QStringLiteral("aerial.cov.percent"), 100.0 * Driver::FigureValue(QStringLiteral("aerial.cov")));
    d.Cancel(numerics);

}

// A plot of the View menu, from the plot window's own list: its picture,
// optionally on a logarithmic Y axis over a fixed X range.
struct PlotShot {
    const char* entry;  // the plot list's entry
    const char* shot;
    bool logY = false;
    const char* xMax = nullptr;
    void (*read)() = nullptr;  // the figures read off the plot, on the GUI thread
};

void SetAxes(Driver& d, const QPointer<QWidget>& plot, bool logY, const char* xMax) {
    d.Click(plot, QStringLiteral("cmdOptions"));
    QPointer<QWidget> options = d.Window(QStringLiteral("frmPlotOpt"));
    d.Set(options, QStringLiteral("cbxYlog"), logY);
    if (xMax) {
        d.Click(options, QStringLiteral("optXAutoSc_1"));
        d.Type(options, QStringLiteral("txtXmin"), QStringLiteral("0"));
        d.Type(options, QStringLiteral("txtXmax"), QLatin1String(xMax));
        d.Type(options, QStringLiteral("txtXinc"), QString::number(QString::fromLatin1(xMax).toDouble() / 5));
    } else {
        d.Click(options, QStringLiteral("optXAutoSc_0"));
    }
    d.Click(options, QStringLiteral("cmdOK"));
    d.WaitClosed(options);
}

void ShowPlots(Driver& d, const QPointer<QWidget>& plot, std::initializer_list<PlotShot> plots) {
    for (const PlotShot& p : plots) {
        d.Choose(plot, QStringLiteral("cboPlotVar"), QLatin1String(p.entry));
        Driver::Pause(500);
        // A plot whose results are missing asks to calculate first.
        if (d.Gui([] { return qobject_cast<QMessageBox*>(QApplication::activeModalWidget()) != nullptr; }))
            throw std::runtime_error(std::string("plot asks to calculate: ") + p.entry);
        if (p.logY || p.xMax) SetAxes(d, plot, p.logY, p.xMax);
        d.Shot(QLatin1String(p.shot), plot);
        if (p.read) d.Gui(p.read);
        if (p.logY || p.xMax) SetAxes(d, plot, false, nullptr);
    }
}

// The plot's first series as drawn, in the units shown.
struct Drawn {
    std::vector<double> x, y;
};
Drawn FirstSeries() {
    Drawn c;
    const PlotCurve& p = PlotCurves[0];
    for (int i = 0; i < p.NPts; ++i) {
        c.x.push_back(p.X[static_cast<size_t>(i)]);
        c.y.push_back(p.Y[static_cast<size_t>(i)]);
    }
    return c;
}
Drawn Held(const ResultCurve& r) {
    Drawn c;
    for (int i = 0; i < r.Count; ++i) {
        c.x.push_back(r.X[i]);
        c.y.push_back(r.Y[i]);
    }
    return c;
}
// Where the curve's x lies at its highest y.
double PeakAt(const Drawn& c) {
    size_t top = 0;
    for (size_t i = 1; i < c.y.size(); ++i)
        if (c.y[i] > c.y[top]) top = i;
    return c.x.empty() ? 0.0 : c.x[top];
}
// The first x at which the curve, linear between its points, takes y;
// NaN when it never does.
double FirstXAt(const Drawn& c, double y) {
    for (size_t i = 1; i < c.x.size(); ++i) {
        const double a = c.y[i - 1], b = c.y[i];
        if ((a - y) * (b - y) <= 0 && a != b) return c.x[i - 1] + (c.x[i] - c.x[i - 1]) * (y - a) / (b - a);
    }
    return std::nan("");
}
double YAt(const Drawn& c, double x) {
    for (size_t i = 1; i < c.x.size(); ++i)
        if ((c.x[i - 1] - x) * (c.x[i] - x) <= 0 && c.x[i] != c.x[i - 1])
            return c.y[i - 1] + (c.y[i] - c.y[i - 1]) * (x - c.x[i - 1]) / (c.x[i] - c.x[i - 1]);
    return std::nan("");
}

// Every plot of a model run, from the plot window's list.
void Plots(Driver& d, const QPointer<QWidget>& main) {
    d.Menu(main, {QStringLiteral("mnuView"), QStringLiteral("mnuViewDepos")}, QStringLiteral("menu-view"));
    QPointer<QWidget> plot = d.Window(QStringLiteral("frmPlot"));
    {
        QComboBox* list = d.Control<QComboBox>(plot, QStringLiteral("cboPlotVar"));
        const QStringList entries = d.Gui([&] {
            QStringList e;
            for (int i = 0; i < list->count(); ++i) e << list->itemText(i);
            return e;
        });
        for (const QString& e : entries) Driver::Note(QStringLiteral("plot entry"), e);
    }
    ShowPlots(d, plot,
              {
                  {"Deposition", "plot-deposition-log", true, "1000"},
                  {"Incremental Volume Fraction", "plot-dsd-initial", false, nullptr,
                   [] { Driver::Figure(QStringLiteral("plots.dsd.initial.peak"), PeakAt(FirstSeries())); }},
                  {"Downwind Incremental DSD", "plot-dsd-downwind", false, nullptr,
                   [] { Driver::Figure(QStringLiteral("plots.dsd.downwind.peak"), PeakAt(FirstSeries())); }},
                  {"Settling Velocity", "plot-settling-velocity", false, nullptr,
                   [] { Driver::Figure(QStringLiteral("plots.settling.100"), YAt(FirstSeries(), 100.0)); }},
                  {"Number Deposition", "plot-number-deposition", true, "1000"},
                  {"Transport Aloft", "plot-transport-aloft", false, nullptr,
                   [] {
                       // The height below which half of the flux passes
                       // (flux across, height up).
                       const Drawn c = FirstSeries();
                       Drawn below;
                       double sum = 0;
                       for (size_t i = 0; i < c.x.size(); ++i) {
                           if (i > 0) sum += 0.5 * (c.x[i] + c.x[i - 1]) * (c.y[i] - c.y[i - 1]);
                           below.x.push_back(c.y[i]);
                           below.y.push_back(sum);
                       }
                       Driver::Figure(QStringLiteral("plots.aloft.half"), FirstXAt(below, 0.5 * sum));
                   }},
                  {"1 Hour Average Concentration", "plot-concentration"},
                  {"Application Layout", "plot-application-layout"},
                  {"Coefficient of Variation", "plot-cov", false, nullptr,
                   [] {
                       // The hump: of the tops the curve falls from by
                       // more than 0.01 before it rises past them again,
                       // the highest.
                       const Drawn c = FirstSeries();
                       size_t hump = 0;
                       for (size_t i = 1; i + 1 < c.x.size(); ++i) {
                           if (!(c.y[i] >= c.y[i - 1] && c.y[i] >= c.y[i + 1])) continue;
                           double low = c.y[i];
                           for (size_t j = i + 1; j < c.y.size() && c.y[j] <= c.y[i]; ++j) low = std::min(low, c.y[j]);
                           if (c.y[i] - low > 0.01 && (hump == 0 || c.y[i] > c.y[hump])) hump = i;
                       }
                       if (hump == 0) return;
                       Driver::Figure(QStringLiteral("plots.cov.hump.width"), c.x[hump]);
                       Driver::Figure(QStringLiteral("plots.cov.hump.cov"), c.y[hump]);
                       // Where it falls back under 0.2 after the hump.
                       const Drawn after{{c.x.begin() + static_cast<long>(hump), c.x.end()},
                                         {c.y.begin() + static_cast<long>(hump), c.y.end()}};
                       Driver::Figure(QStringLiteral("plots.cov.under02.from"), FirstXAt(after, 0.2));
                   }},
                  {"Mean Deposition", "plot-mean-deposition"},
                  {"Fraction Aloft", "plot-fraction-aloft"},
                  {"Spray Block Deposition", "plot-spray-block-deposition"},
                  {"Spray Block Area Coverage", "plot-spray-block-area", false, nullptr,
                   [] {
                       const Drawn c = Held(RD.AreaCoverage);
                       Driver::Figure(QStringLiteral("plots.coverage.at06"), YAt(c, 0.6));
                       Driver::Figure(QStringLiteral("plots.coverage.half"), FirstXAt(c, 50.0));
                   }},
                  {"Time Accountancy", "plot-time-accountancy", false, nullptr,
                   [] {
                       const Drawn aloft = Held(RD.TimeAccountancyAloft);
                       Driver::Figure(QStringLiteral("plots.time.aloft05"), FirstXAt(aloft, 0.05));
                       Driver::Figure(QStringLiteral("plots.time.aloft01"), FirstXAt(aloft, 0.01));
                       Driver::Figure(QStringLiteral("plots.time.aloft.end"), aloft.y.empty() ? 0.0 : aloft.y.back());
                   }},
                  {"Distance Accountancy", "plot-distance-accountancy"},
                  {"Height Accountancy", "plot-height-accountancy"},
                  {"Total Accountancy", "plot-total-accountancy"},
              });
    d.Click(plot, QStringLiteral("cmdOptions"));
    QPointer<QWidget> options = d.Window(QStringLiteral("frmPlotOpt"));
    d.Shot(QStringLiteral("plot-options"), options);
    d.Cancel(options);
    d.Cancel(plot);
}

// Opens a Toolbox tool from the menu and waits for its window.
QPointer<QWidget> Tool(Driver& d, const QPointer<QWidget>& main, const char* item, const char* window,
                       const QString& menuShot = {}) {
    d.Menu(main, {QStringLiteral("mnuToolbox"), QLatin1String(item)}, menuShot);
    return d.Window(QLatin1String(window));
}

// Calc, then the figures of the boxes that show the results, each under
// its key; a box without a key is not read.
void CalcFigures(Driver& d, const QPointer<QWidget>& w, const QList<std::pair<QString, QString>>& boxes) {
    d.Click(w, QStringLiteral("cmdCalc"));
    Driver::Pause(500);
    for (const auto& [box, key] : boxes)
        if (!key.isEmpty()) Driver::Figure(key, d.Text(w, box));
}
// The three boxes of the deposition assessment and of the spray block
// statistics: distance or COV, deposit or width, concentration or mean.
void CalcFigures(Driver& d, const QPointer<QWidget>& w, const QString& key0, const QString& key1, const QString& key2) {
    CalcFigures(d, w, {{QStringLiteral("txtCalc_0"), key0}, {QStringLiteral("txtCalc_1"), key1}, {QStringLiteral("txtCalc_2"), key2}});
}

// The deposition assessment's pond (the window's standard one) at a
// distance from the field: its deposit and concentration as key.dep and
// key.conc.
void PondAt(Driver& d, const QPointer<QWidget>& w, const QString& feet, const QString& key) {
    d.Click(w, QStringLiteral("optBodyType_0"));
    d.Type(w, QStringLiteral("txtCalc_0"), feet);
    CalcFigures(d, w, QString(), key + QStringLiteral(".dep"), key + QStringLiteral(".conc"));
}

// A tool's Close.
void CloseTool(Driver& d, const QPointer<QWidget>& w) {
    d.Click(w, QStringLiteral("cmdOK"));
    d.WaitClosed(w);
}

// Close of a tool whose results are lost: it asks first.
void CloseAsking(Driver& d, const QPointer<QWidget>& w) {
    d.Click(w, QStringLiteral("cmdOK"));
    d.Answer(d.Box(), QMessageBox::Ok);
    d.WaitClosed(w);
}

void PlotAndClose(Driver& d, const QPointer<QWidget>& tool, const QString& button, const QString& shot,
                  bool logY = false, const char* xMax = nullptr) {
    d.Click(tool, button);
    QPointer<QWidget> plot = d.Window(QStringLiteral("frmPlot"));
    if (logY || xMax) SetAxes(d, plot, logY, xMax);
    d.Shot(shot, plot);
    if (logY || xMax) SetAxes(d, plot, false, nullptr);
    d.Cancel(plot);
}

// Points on land downwind of the open run: their deposits as key.dep25,
// key.dep100, ...
void PointsAt(Driver& d, const QPointer<QWidget>& w, std::initializer_list<const char*> feet, const QString& key) {
    d.Click(w, QStringLiteral("optBodyType_1"));
    for (const char* f : feet) {
        d.Type(w, QStringLiteral("txtCalc_0"), QLatin1String(f));
        CalcFigures(d, w, QString(), key + QStringLiteral(".dep") + QLatin1String(f), QString());
    }
}

void DepositionAssessment(Driver& d, const QPointer<QWidget>& main) {
    QPointer<QWidget> w = Tool(d, main, "mnuTBDeposAssess", "frmTBDeposAssess", QStringLiteral("menu-toolbox"));
    Driver::Figure(QStringLiteral("pond.width"), d.Text(w, QStringLiteral("txtAquaticWidth")));
    Driver::Figure(QStringLiteral("pond.depth"), d.Text(w, QStringLiteral("txtAquaticDepth")));
    // The pond of the window's defaults, 25 ft from the field's edge.
    d.Type(w, QStringLiteral("txtCalc_0"), QStringLiteral("25"));
    CalcFigures(d, w, QString(), QStringLiteral("pond25.dep"), QStringLiteral("pond25.conc"));
    d.Shot(QStringLiteral("deposition-assessment-pond"), w);
    {
        // The pond's far edge, and the sums that lead to its concentration:
        // the active ingredient applied per square metre (a mix of density
        // 1), its share on the pond, and that mixed through the pond.
        Driver::Figure(QStringLiteral("pond25.faredge"), 25 + Driver::FigureValue(QStringLiteral("pond.width")));
        const double litresPerHa = Driver::FigureValue(QStringLiteral("material.rate")) * 3.785411784 / 0.40468564224;
        const double activeKgPerHa = litresPerHa * Driver::FigureValue(QStringLiteral("material.active"));
        Driver::Figure(QStringLiteral("material.kgperha"), litresPerHa);
        Driver::Figure(QStringLiteral("material.activekgperha"), activeKgPerHa);
        Driver::Figure(QStringLiteral("material.activemgperm2"), 100.0 * activeKgPerHa);
        Driver::Figure(QStringLiteral("pond25.mgperm2"), 100.0 * activeKgPerHa * Driver::FigureValue(QStringLiteral("pond25.dep")));
        Driver::Figure(QStringLiteral("pond25.mgperm3"), Driver::FigureValue(QStringLiteral("pond25.conc")) / 1000.0);
    }
    PlotAndClose(d, w, QStringLiteral("cmdPlot"), QStringLiteral("deposition-assessment-pond-plot"));
    // The buffer that keeps the pond below a concentration.
    d.Type(w, QStringLiteral("txtCalc_2"), QStringLiteral("1000"));
    CalcFigures(d, w, QStringLiteral("pond1000.dist"), QStringLiteral("pond1000.dep"), QString());
    d.Shot(QStringLiteral("deposition-assessment-pond-buffer"), w);
    // Points on land downwind; the picture at 100 ft.
    PointsAt(d, w, {"25", "300", "500", "1000", "100"}, QStringLiteral("aerial.point"));
    d.Shot(QStringLiteral("deposition-assessment-point"), w);
    // A strip of land 50 ft wide beginning 25 ft from the edge.
    d.Click(w, QStringLiteral("optBodyType_2"));
    d.Type(w, QStringLiteral("txtTerrestrialWidth"), QStringLiteral("50"));
    d.Type(w, QStringLiteral("txtCalc_0"), QStringLiteral("25"));
    CalcFigures(d, w, QString(), QStringLiteral("strip25.dep"), QString());
    d.Shot(QStringLiteral("deposition-assessment-strip"), w);
    // A deposition the strip may take: how far away it must start.
    d.Type(w, QStringLiteral("txtCalc_1"), QStringLiteral("0.01"));
    CalcFigures(d, w, QStringLiteral("strip001.dist"), QString(), QString());
    // Back to the pond at the field's edge for the next opening.
    PondAt(d, w, QStringLiteral("0"), QStringLiteral("pond0"));
    CloseTool(d, w);
}

void SprayBlockStatistics(Driver& d, const QPointer<QWidget>& main) {
    QPointer<QWidget> w = Tool(d, main, "mnuTBSBStats", "frmTBSBStats");
    CalcFigures(d, w, QString(), QStringLiteral("sbstats.cov03.width"), QStringLiteral("sbstats.cov03.mean"));
    d.Shot(QStringLiteral("spray-block-statistics"), w);
    d.Type(w, QStringLiteral("txtCalc_1"), QStringLiteral("60"));
    CalcFigures(d, w, QStringLiteral("sbstats.w60.cov"), QString(), QStringLiteral("sbstats.w60.mean"));
    Driver::Figure(QStringLiteral("sbstats.cov03.drop"),
                   100.0 * (1.0 - Driver::FigureValue(QStringLiteral("sbstats.cov03.mean")) /
                                      Driver::FigureValue(QStringLiteral("sbstats.w60.mean"))));
    // A stricter COV, met past the curve's hump and short of it.
    d.Type(w, QStringLiteral("txtCalc_0"), QStringLiteral("0.2"));
    CalcFigures(d, w, QString(), QStringLiteral("sbstats.cov02.width"), QStringLiteral("sbstats.cov02.mean"));
    const QString line = d.Text(w, QStringLiteral("lblCovNote"));
    Driver::Note(QStringLiteral("spray block statistics at COV 0.2"), line);
    // The numbers after the colon: the narrower widths.
    static const QRegularExpression number(QStringLiteral("[0-9]+(?:\\.[0-9]+)?"));
    int n = 0;
    for (auto m = number.globalMatch(line.section(QLatin1Char(':'), 1)); m.hasNext();)
        Driver::Figure(QStringLiteral("sbstats.cov02.narrower%1").arg(++n), m.next().captured(0));
    d.Shot(QStringLiteral("spray-block-statistics-narrower"), w);
    CloseTool(d, w);
}

void StreamAssessment(Driver& d, const QPointer<QWidget>& main) {
    QPointer<QWidget> w = Tool(d, main, "mnuTBStream", "frmTBStream");
    // The stream the window opens on.
    for (const char* box : {"txtStreamWidth", "txtStreamDepth", "txtStreamRate", "txtSprayLine"})
        Driver::Figure(QStringLiteral("stream.") + QString::fromLatin1(box + 3).toLower(), d.Text(w, QLatin1String(box)));
    Driver::Figure(QStringLiteral("stream.speed"), d.Text(w, QStringLiteral("lblStreamSpeed")));
    // A stream 50 ft from the field, its peak 1 mile downstream.
    d.Type(w, QStringLiteral("txtStreamDist"), QStringLiteral("50"));
    d.Type(w, QStringLiteral("txtSingle_1"), QStringLiteral("5280"));
    CalcFigures(d, w, {{QStringLiteral("txtSingle_0"), QStringLiteral("stream.mile.time")},
                       {QStringLiteral("lblSingleConc"), QStringLiteral("stream.mile.peak")}});
    Driver::Figure(QStringLiteral("stream.mile.minutes"), Driver::FigureValue(QStringLiteral("stream.mile.time")) / 60.0);
    d.Shot(QStringLiteral("stream-single-point"), w);
    // A hedge between the field and the stream.
    d.Click(w, QStringLiteral("cmdCompute"));
    QPointer<QWidget> barrier = d.Window(QStringLiteral("frmRiparian"));
    d.Type(barrier, QStringLiteral("txtHeight"), QStringLiteral("15"));
    d.Type(barrier, QStringLiteral("txtPorosity"), QStringLiteral("0.5"));
    d.Type(barrier, QStringLiteral("txtElementSize"), QStringLiteral("2"));
    d.Shot(QStringLiteral("riparian-barrier"), barrier);
    d.Click(barrier, QStringLiteral("cmdOK"));
    // The model feature note.
    if (QPointer<QMessageBox> note = d.MaybeBox(3000)) d.Answer(note, QMessageBox::Ok);
    d.WaitClosed(barrier);
    Driver::Figure(QStringLiteral("stream.riparian"), d.Text(w, QStringLiteral("txtRiparian")));
    Driver::Figure(QStringLiteral("stream.riparian.percent"), 100.0 * Driver::FigureValue(QStringLiteral("stream.riparian")));
    CalcFigures(d, w, {{QStringLiteral("lblSingleConc"), QStringLiteral("stream.mile.barrier.peak")}});
    // The concentration along the stream at times the engine picks.
    d.Click(w, QStringLiteral("optCalcType_1"));
    d.Set(w, QStringLiteral("cbxAuto_1"));
    CalcFigures(d, w, {{QStringLiteral("txtTimeTime_0"), QStringLiteral("stream.times.1")},
                       {QStringLiteral("txtTimeTime_1"), QStringLiteral("stream.times.2")},
                       {QStringLiteral("txtTimeTime_2"), QStringLiteral("stream.times.3")},
                       {QStringLiteral("txtTimeTime_3"), QStringLiteral("stream.times.4")}});
    d.Shot(QStringLiteral("stream-given-times"), w);
    PlotAndClose(d, w, QStringLiteral("cmdPlot"), QStringLiteral("stream-given-times-plot"));
    d.Click(w, QStringLiteral("optCalcType_2"));
    d.Set(w, QStringLiteral("cbxAuto_2"));
    d.Click(w, QStringLiteral("cmdCalc"));
    Driver::Pause(500);
    PlotAndClose(d, w, QStringLiteral("cmdPlot"), QStringLiteral("stream-given-distances-plot"));
    CloseTool(d, w);
}

// The extension's deposition (fraction of applied) where the guide reads
// its curve: at the hand-off, 5, 8 and 10 miles out and at its end.
void ExtensionFigures(const QPointer<QWidget>& w) {
    const auto* g = dynamic_cast<const frmTBGaussian*>(w.data());
    if (!g || g->Extension().x.empty()) return;
    const frmTBGaussian::Curve& c = g->Extension();
    auto at = [&c](double metres) {
        size_t i = 1;
        while (i + 1 < c.x.size() && c.x[i] < metres) ++i;
        const double t = std::clamp((metres - c.x[i - 1]) / (c.x[i] - c.x[i - 1]), 0.0, 1.0);
        return c.y[i - 1] + t * (c.y[i] - c.y[i - 1]);
    };
    Driver::Figure(QStringLiteral("gaussian.start"), c.y.front());
    for (const int miles : {5, 8, 10}) Driver::Figure(QStringLiteral("gaussian.miles%1").arg(miles), at(miles * 1609.344));
    Driver::Figure(QStringLiteral("gaussian.end.miles"), c.x.back() / 1609.344);
    Driver::Figure(QStringLiteral("gaussian.end"), c.y.back());
    // Where it falls to a ten-thousandth of the applied rate.
    Drawn miles;
    for (size_t i = 0; i < c.x.size(); ++i) {
        miles.x.push_back(c.x[i] / 1609.344);
        miles.y.push_back(c.y[i]);
    }
    Driver::Figure(QStringLiteral("gaussian.tenthousandth.miles"), FirstXAt(miles, 1e-4));
}

void GaussianExtension(Driver& d, const QPointer<QWidget>& main) {
    d.Menu(main, {QStringLiteral("mnuToolbox"), QStringLiteral("mnuTBGaussian")});
    auto note = d.Box();
    d.Shot(QStringLiteral("gaussian-note"), QList<QWidget*>{note.data()});
    d.Answer(note, QMessageBox::Ok);
    QPointer<QWidget> w = d.Window(QStringLiteral("frmTBGaussian"));
    d.Click(w, QStringLiteral("cmdCalc"));
    d.WaitUntil([w] { return w && w->findChild<QWidget*>(QStringLiteral("cmdCalc"))->isVisible(); },
                QStringLiteral("the extension"));
    Driver::Pause(500);
    Driver::Figure(QStringLiteral("gaussian.handoff"), d.Text(w, QStringLiteral("txtHandoff")));
    ExtensionFigures(w);
    d.Shot(QStringLiteral("gaussian-extension"), w);
    PlotAndClose(d, w, QStringLiteral("cmdPlot"), QStringLiteral("gaussian-extension-plot"), true);
    // The far field in the deposition assessment: a pond 1 mile away.
    d.Click(w, QStringLiteral("cmdDeposAssess"));
    QPointer<QWidget> assess = d.Window(QStringLiteral("frmTBDeposAssess"));
    PondAt(d, assess, QStringLiteral("5280"), QStringLiteral("gaussian.pondmile"));
    CloseTool(d, assess);
    CloseAsking(d, w);
}

void TrajectoryDetails(Driver& d, const QPointer<QWidget>& main) {
    QPointer<QWidget> w = Tool(d, main, "mnuTBTrajDetails", "frmTBTrajDetails");
    d.Type(w, QStringLiteral("txtDiam"), QStringLiteral("100"));
    d.Click(w, QStringLiteral("cmdPlot"));
    d.WaitUntil([w] { return w && w->findChild<QWidget*>(QStringLiteral("cmdPlot"))->isVisible(); },
                QStringLiteral("the paths"));
    Driver::Pause(500);
    d.Shot(QStringLiteral("trajectory-details"), w);
    CloseTool(d, w);
}

// Runs the multiple application tool with its selections as they stand:
// Calc, the question of the runs, the progress window.
void MultiAppRun(Driver& d, const QPointer<QWidget>& w, const QString& shots) {
    d.Click(w, QStringLiteral("cmdCalc"));
    // Speeds run before are kept: then nothing is asked.
    QPointer<QMessageBox> question = d.MaybeBox(3000);
    if (!question) {
        Driver::Pause(1000);
        return;
    }
    Driver::Note(QStringLiteral("multiapp question"), d.BoxText(question));
    if (!shots.isEmpty()) {
        Driver::Figure(shots + QStringLiteral(".runs"), d.BoxText(question));
        d.Shot(shots + QStringLiteral("-question"), QList<QWidget*>{question.data()});
    }
    d.Answer(question, QMessageBox::Ok);
    // The picture is taken in the runs at an angle, which follow the speeds.
    if (!shots.isEmpty()) {
        QPointer<QWidget> progress;
        d.WaitUntil(
            [&] {
                for (QWidget* t : QApplication::topLevelWidgets())
                    if (t->isVisible() && t->objectName() == QStringLiteral("frmTBMAACalc")) progress = t;
                const auto* status =
                    progress ? progress->findChild<QLabel*>(QStringLiteral("lblStatusMessage_0")) : nullptr;
                return status && status->text().startsWith(QStringLiteral("Sampling Run "));
            },
            QStringLiteral("the runs at an angle"));
        d.Shot(shots + QStringLiteral("-progress"), QList<QWidget*>{progress.data()}, 300);
    }
    d.WaitUntil([w] { return w && w->findChild<QWidget*>(QStringLiteral("cmdPlot"))->isEnabled(); },
                QStringLiteral("the multiple application run"), 60000);
    Driver::Pause(1000);
}

void MultiAppPond(Driver& d, const QPointer<QWidget>& w, const QString& what) {
    d.Click(w, QStringLiteral("cmdDeposAssess"));
    QPointer<QWidget> assess = d.Window(QStringLiteral("frmTBDeposAssess"));
    PondAt(d, assess, QStringLiteral("25"), what);
    CloseTool(d, assess);
}

void MultipleApplication(Driver& d, const QPointer<QWidget>& main) {
    QPointer<QWidget> w = Tool(d, main, "mnuTBMultiApp", "frmTBMultiApp");
    d.Choose(w, QStringLiteral("cboLibrary"), QStringLiteral("Fargo-Hector Intl AP, ND"));
    d.Choose(w, QStringLiteral("cboMonth_0"), QStringLiteral("May"));
    d.Choose(w, QStringLiteral("cboMonth_1"), QStringLiteral("Aug"));
    d.Choose(w, QStringLiteral("cboMaxWS"), QStringLiteral("7"));
    // A pond east of the field.
    d.Choose(w, QStringLiteral("cboFieldDir"), QStringLiteral("90"));
    d.Type(w, QStringLiteral("txtEvents"), QStringLiteral("3"));
    d.Type(w, QStringLiteral("txtYears"), QStringLiteral("10"));
    d.Shot(QStringLiteral("multiapp-window"), w);
    PlotAndClose(d, w, QStringLiteral("cmdPlotMedian"), QStringLiteral("multiapp-median-temperature"));
    PlotAndClose(d, w, QStringLiteral("cmdPlotWindRose"), QStringLiteral("multiapp-wind-rose"));
    MultiAppRun(d, w, QStringLiteral("multiapp"));
    PlotAndClose(d, w, QStringLiteral("cmdPlot"), QStringLiteral("multiapp-result-plot"), true, "1000");
    MultiAppPond(d, w, QStringLiteral("multiapp.east.pond25"));
    // Where the pond lies is not known: every application blows towards it.
    d.Choose(w, QStringLiteral("cboFieldDir"), QStringLiteral("None"));
    PlotAndClose(d, w, QStringLiteral("cmdPlotWindRose"), QStringLiteral("multiapp-wind-rose-none"));
    MultiAppRun(d, w, QString());
    MultiAppPond(d, w, QStringLiteral("multiapp.none.pond25"));
    Driver::Figure(QStringLiteral("multiapp.east.ratio"), Driver::FigureValue(QStringLiteral("multiapp.east.pond25.dep")) /
                                                               Driver::FigureValue(QStringLiteral("pond25.dep")));
    CloseAsking(d, w);
}

// Saves the open scenario under its name; a first save asks for one.
void Save(Driver& d, const QPointer<QWidget>& main) {
    d.Menu(main, {QStringLiteral("mnuFile"), QStringLiteral("mnuSave")});
    Driver::Pause(500);
}

// File > New, not saving what is open (it was saved).
void NewScenario(Driver& d, const QPointer<QWidget>& main) {
    d.Menu(main, {QStringLiteral("mnuFile"), QStringLiteral("mnuNew")});
    if (QPointer<QMessageBox> save = d.MaybeBox(1500)) d.Answer(save, QMessageBox::No);
    Driver::Pause(500);
}

// File > Open...: the question about unsaved changes answered No, the
// note that the file brings results answered OK.
void OpenScenario(Driver& d, const QPointer<QWidget>& main, const QString& file) {
    d.NextFile(d.DataFile(file));
    d.Menu(main, {QStringLiteral("mnuFile"), QStringLiteral("mnuOpen")});
    while (QPointer<QMessageBox> box = d.MaybeBox(2000)) {
        Driver::Note(QStringLiteral("on opening"), d.BoxText(box));
        const bool question = d.Gui([&] { return box->button(QMessageBox::No) != nullptr; });
        d.Answer(box, question ? QMessageBox::No : QMessageBox::Ok);
    }
}

void GroundBoomRun(Driver& d, const QPointer<QWidget>& main) {
    Save(d, main);
    NewScenario(d, main);
    d.Type(main, QStringLiteral("txtRunTitle"), QStringLiteral("Ground boom: 40 ft boom at 20 in, 10 mph"));
    d.Choose(main, QStringLiteral("cboApplicationMethod"), QStringLiteral("Ground"));
    d.Choose(main, QStringLiteral("cboNozzleType"), QStringLiteral("Flat Fan"));
    d.Type(main, QStringLiteral("txtBoomPressure"), QStringLiteral("40"));
    d.Type(main, QStringLiteral("txtReleaseHeight"), QStringLiteral("1.67"));
    d.Type(main, QStringLiteral("txtAcFlightLines"), QStringLiteral("20"));
    d.Type(main, QStringLiteral("txtSwathWidth"), QStringLiteral("40"));
    d.Type(main, QStringLiteral("txtSwathDisp"), QStringLiteral("0"));
    Weather(d, main);
    NoCanopy(d, main);
    // 24 nozzles 20 in apart along the boom.
    d.Click(main, QStringLiteral("cmdEditNozzles"));
    QPointer<QWidget> nozzles = d.Window(QStringLiteral("frmNozzles"));
    d.Type(nozzles, QStringLiteral("txtNozzles"), QStringLiteral("24"));
    d.Type(nozzles, QStringLiteral("txtSpacing"), QStringLiteral("1.67"));
    d.Type(nozzles, QStringLiteral("txtExtent"), QString());
    d.Click(nozzles, QStringLiteral("cmdGenRegDist"));
    if (QPointer<QMessageBox> note = d.MaybeBox(1500)) {
        Driver::Note(QStringLiteral("nozzle generator"), d.BoxText(note));
        d.Answer(note, QMessageBox::Ok);
    }
    d.Shot(QStringLiteral("ground-nozzles"), nozzles);
    Driver::Figure(QStringLiteral("ground.nozzles.halfwidth"), d.Text(nozzles, QStringLiteral("lblSemiSpan")));
    Driver::Figure(QStringLiteral("ground.nozzles.extent"), d.Text(nozzles, QStringLiteral("lblLimit_0")));
    d.Click(nozzles, QStringLiteral("cmdOK"));
    d.WaitClosed(nozzles);
    MediumSpray(d, main, QString());
    // A ground sprayer's volume: 15 gal/ac.
    d.Click(main, QStringLiteral("cmdEditCarrier"));
    QPointer<QWidget> material = d.Window(QStringLiteral("frmSprayMat"));
    d.Type(material, QStringLiteral("txtFlowRate"), QStringLiteral("15"));
    d.Click(material, QStringLiteral("cmdCalc"));
    d.Click(material, QStringLiteral("cmdOK"));
    d.WaitClosed(material);
    d.Shot(QStringLiteral("ground-main-window"), main);
    d.NextFile(d.DataFile(QStringLiteral("ground-boom-run.tq")));
    d.Menu(main, {QStringLiteral("mnuFile"), QStringLiteral("mnuSaveAs")});
    Driver::Pause(500);
    RunModel(d, main);
    d.Menu(main, {QStringLiteral("mnuView"), QStringLiteral("mnuViewNumerics")});
    QPointer<QWidget> numerics = d.Window(QStringLiteral("frmNumerics"));
    d.Shot(QStringLiteral("ground-numerical-values"), numerics);
    NumericsFigures(d, numerics, QStringLiteral("ground"));
    d.Cancel(numerics);
    {
        QPointer<QWidget> w = Tool(d, main, "mnuTBDeposAssess", "frmTBDeposAssess");
        PondAt(d, w, QStringLiteral("25"), QStringLiteral("ground.pond25"));
        PointsAt(d, w, {"100", "500"}, QStringLiteral("ground.point"));
        for (const char* feet : {"100", "500"})
            Driver::Figure(QStringLiteral("ground.point.ratio") + QLatin1String(feet),
                           Driver::FigureValue(QStringLiteral("aerial.point.dep") + QLatin1String(feet)) /
                               Driver::FigureValue(QStringLiteral("ground.point.dep") + QLatin1String(feet)));
        PondAt(d, w, QStringLiteral("0"), QStringLiteral("ground.pond0"));
        CloseTool(d, w);
    }
    // The aerial run's deposition beside it: a saved data file as the
    // second series.
    d.Menu(main, {QStringLiteral("mnuView"), QStringLiteral("mnuViewDepos")});
    QPointer<QWidget> plot = d.Window(QStringLiteral("frmPlot"));
    d.Click(plot, QStringLiteral("cmdOptions"));
    QPointer<QWidget> options = d.Window(QStringLiteral("frmPlotOpt"));
    d.NextFile(d.DataFile(QStringLiteral("first-aerial-run.tq")));
    d.Choose(options, QStringLiteral("cboDataSource_1"), QStringLiteral("Saved Results"));
    Driver::Pause(500);
    d.Type(options, QStringLiteral("txtDataTitle_0"), QStringLiteral("Ground boom"));
    d.Type(options, QStringLiteral("txtDataTitle_1"), QStringLiteral("Aerial (first run)"));
    d.Set(options, QStringLiteral("cbxYlog"));
    d.Click(options, QStringLiteral("optXAutoSc_1"));
    d.Type(options, QStringLiteral("txtXmin"), QStringLiteral("0"));
    d.Type(options, QStringLiteral("txtXmax"), QStringLiteral("500"));
    d.Type(options, QStringLiteral("txtXinc"), QStringLiteral("100"));
    d.Shot(QStringLiteral("plot-options-compare"), options);
    d.Click(options, QStringLiteral("cmdOK"));
    d.WaitClosed(options);
    d.Shot(QStringLiteral("plot-ground-vs-aerial"), plot);
    // Back to one series on automatic axes.
    d.Click(plot, QStringLiteral("cmdOptions"));
    options = d.Window(QStringLiteral("frmPlotOpt"));
    d.Choose(options, QStringLiteral("cboDataSource_1"), QStringLiteral("<none>"));
    d.Type(options, QStringLiteral("txtDataTitle_0"), QStringLiteral("Deposition"));
    d.Set(options, QStringLiteral("cbxYlog"), false);
    d.Click(options, QStringLiteral("optXAutoSc_0"));
    d.Click(options, QStringLiteral("cmdOK"));
    d.WaitClosed(options);
    d.Cancel(plot);
}

// The program's own example: a forest sprayed from 100 ft (File > New).
void CanopyRun(Driver& d, const QPointer<QWidget>& main) {
    NewScenario(d, main);
    d.Type(main, QStringLiteral("txtRunTitle"), QStringLiteral("Forest: 70 ft canopy sprayed from 100 ft"));
    d.NextFile(d.DataFile(QStringLiteral("forest-canopy.tq")));
    d.Menu(main, {QStringLiteral("mnuFile"), QStringLiteral("mnuSaveAs")});
    Driver::Pause(500);
    RunModel(d, main);
    d.Menu(main, {QStringLiteral("mnuView"), QStringLiteral("mnuViewCANDep")});
    QPointer<QWidget> plot = d.Window(QStringLiteral("frmPlot"));
    d.Shot(QStringLiteral("plot-canopy-deposition"), plot);
    ShowPlots(d, plot, {{"Total Accountancy", "plot-total-accountancy-canopy"}});
    d.Cancel(plot);
    d.Menu(main, {QStringLiteral("mnuView"), QStringLiteral("mnuViewNumerics")});
    QPointer<QWidget> numerics = d.Window(QStringLiteral("frmNumerics"));
    NumericsFigures(d, numerics, QStringLiteral("forest"));
    d.Cancel(numerics);
    Save(d, main);
}

void Regression(Driver& d, const QPointer<QWidget>& main) {
    d.Tab(main, QStringLiteral("SSTab1"), 1);
    d.Shot(QStringLiteral("regression-established"), main);
    d.Tab(main, QStringLiteral("SSTab1"), 2);
    QPointer<QWidget> tab = d.Control(main, QStringLiteral("CustomDatasetTab"));
    // A published equation that ships with the program.
    d.Click(main, QStringLiteral("optCustom"));
    d.Gui([&] {
        auto* list = main->findChild<QTreeWidget*>(QStringLiteral("lstSaved"));
        list->setCurrentItem(list->topLevelItem(0));
    });
    // The title heads the equation's plot as it heads a model run's.
    d.Type(main, QStringLiteral("txtRunTitle"), QStringLiteral("Field crops, 1 application, 90th percentile, 1 lb/acre"));
    d.Type(main, QStringLiteral("txtAppRate2"), QStringLiteral("1"));
    Driver::Pause(300);
    d.Shot(QStringLiteral("regression-custom"), main);
    d.Click(main, QStringLiteral("cmdRunfromTab2"));
    // The question before results are replaced, then the note that the
    // equation's results are there.
    while (QPointer<QMessageBox> note = d.MaybeBox(2000)) {
        Driver::Note(QStringLiteral("regression run"), d.BoxText(note));
        d.Answer(note, QMessageBox::Ok);
    }
    // The View menu offers the plots the equation computed: its deposition.
    d.Menu(main, {QStringLiteral("mnuView")}, QStringLiteral("regression-view-menu"));
    d.Menu(main, {QStringLiteral("mnuView"), QStringLiteral("mnuViewDepos")});
    QPointer<QWidget> plot = d.Window(QStringLiteral("frmPlot"));
    SetAxes(d, plot, true, nullptr);
    d.Shot(QStringLiteral("regression-deposition-plot"), plot);
    SetAxes(d, plot, false, nullptr);
    d.Cancel(plot);
    QPointer<QWidget> w = Tool(d, main, "mnuTBDeposAssess", "frmTBDeposAssess", QStringLiteral("regression-toolbox-menu"));
    PondAt(d, w, QStringLiteral("25"), QStringLiteral("regression.pond25"));
    // The equation at its first distance, 1 m, in percent of the rate.
    Driver::Figure(QStringLiteral("regression.at1m.percent"),
                   d.Gui([] { return RD.Deposition.Count > 0 ? 100.0 * RD.Deposition.Y[0] : std::nan(""); }));
    d.Shot(QStringLiteral("regression-deposition-assessment"), w);
    CloseTool(d, w);
    // A new equation of one's own: its form and parameters.
    d.Choose(main, QStringLiteral("cboEquations"), QStringLiteral("Power law (log10-log10 line)"));
    d.Type(main, QStringLiteral("paramA"), QStringLiteral("-0.9778"));
    d.Type(main, QStringLiteral("paramB"), QStringLiteral("-1.5592"));
    d.Click(main, QStringLiteral("cmdSaveEq"));
    QPointer<QWidget> save = d.Window(QStringLiteral("frmSaveEquation"));
    d.Type(save, QStringLiteral("txtEquationName"), QStringLiteral("My field trial, 2024"));
    d.Gui([&] { save->findChild<QPlainTextEdit*>(QStringLiteral("txtMetadata"))->setPlainText(QStringLiteral("Fitted to our own drift trial")); });
    d.Shot(QStringLiteral("regression-save-equation"), save);
    d.Cancel(save);
    d.Tab(main, QStringLiteral("SSTab1"), 0);
}

void Files(Driver& d, const QPointer<QWidget>& main) {
    OpenScenario(d, main, QStringLiteral("first-aerial-run.tq"));
    d.Menu(main, {QStringLiteral("mnuView"), QStringLiteral("nmuViewNotes")});
    QPointer<QWidget> notes = d.Window(QStringLiteral("frmNotes"));
    d.Gui([&] {
        notes->findChild<QPlainTextEdit*>(QStringLiteral("txtNotes"))
            ->setPlainText(QStringLiteral("North field, block 3.\nWind measured at the field edge, 6.5 ft up."));
    });
    d.Shot(QStringLiteral("notes"), notes);
    d.Click(notes, QStringLiteral("cmdOK"));
    d.WaitClosed(notes);
    d.Menu(main, {QStringLiteral("mnuView"), QStringLiteral("mnuInputSummary")});
    QPointer<QWidget> summary = d.Window(QStringLiteral("frmInputSummary"));
    d.Shot(QStringLiteral("input-summary"), summary);
    d.Cancel(summary);
    d.Menu(main, {QStringLiteral("mnuView"), QStringLiteral("mnuViewCalcLog")});
    QPointer<QWidget> log = d.Window(QStringLiteral("frmCalcLog"));
    d.Shot(QStringLiteral("calculation-log"), log);
    d.Cancel(log);
    d.Menu(main, {QStringLiteral("mnuFile"), QStringLiteral("mnuExport")});
    QPointer<QWidget> exp = d.Window(QStringLiteral("frmExport"));
    d.Gui([&] {
        for (QCheckBox* c : exp->findChildren<QCheckBox*>())
            if (c->text() == QStringLiteral("&Deposition")) c->setChecked(true);
    });
    d.Set(exp, QStringLiteral("cbxIncludeHeaders"));
    d.Shot(QStringLiteral("export"), exp);
    d.Cancel(exp);
    d.Menu(main, {QStringLiteral("mnuRun")}, QStringLiteral("menu-run"));
    d.Menu(main, {QStringLiteral("mnuFile"), QStringLiteral("mnuPrintPreview")});
    QPointer<QWidget> preview = d.Window(QStringLiteral("frmPrintPreview"));
    d.Shot(QStringLiteral("print-preview"), preview);
    d.Cancel(preview);
    // A batch of saved files.
    Save(d, main);
    d.Menu(main, {QStringLiteral("mnuRun"), QStringLiteral("mnuBatch")});
    if (QPointer<QMessageBox> save = d.MaybeBox(1500)) d.Answer(save, QMessageBox::No);
    QPointer<QWidget> batch = d.Window(QStringLiteral("frmCalc"));
    for (const char* f : {"first-aerial-run.tq", "ground-boom-run.tq", "forest-canopy.tq"}) {
        d.NextFile(d.DataFile(QLatin1String(f)));
        d.Click(batch, QStringLiteral("cmdAdd"));
        Driver::Pause(300);
    }
    d.Click(batch, QStringLiteral("cmdStartStop"));
    d.WaitUntil([batch] { return batch && batch->findChild<QAbstractButton*>(QStringLiteral("cmdStartStop"))->text().contains(QStringLiteral("Start")); },
                QStringLiteral("the batch"));
    Driver::Pause(500);
    d.Shot(QStringLiteral("batch"), batch);
    d.Click(batch, QStringLiteral("cmdClose"));
    d.WaitClosed(batch);
}

void Libraries(Driver& d, const QPointer<QWidget>& main) {
    // The drop size library: measured spectra.
    d.Click(main, QStringLiteral("cmdEditDSD"));
    QPointer<QWidget> dsd = d.Window(QStringLiteral("frmDropDist"));
    d.Click(dsd, QStringLiteral("optDistType_3"));
    QPointer<QWidget> library = d.Window(QStringLiteral("frmDropLib"));
    d.Shot(QStringLiteral("drop-size-library"), library);
    d.Cancel(library);
    // The user library: a distribution of one's own kept for later.
    d.Click(dsd, QStringLiteral("optDistType_0"));
    d.Click(dsd, QStringLiteral("optDistType_2"));
    d.Type(dsd, QStringLiteral("txtName"), QStringLiteral("Our medium flat fan"));
    d.Click(dsd, QStringLiteral("cmdUserLibAdd"));
    if (QPointer<QMessageBox> create = d.MaybeBox(3000)) {
        Driver::Note(QStringLiteral("user library question"), d.BoxText(create));
        d.Answer(create, d.Gui([&] { return create->button(QMessageBox::Yes) != nullptr; }) ? QMessageBox::Yes : QMessageBox::Ok);
    }
    QPointer<QWidget> picker = d.Window(QStringLiteral("frmDropLibUser"));
    d.Shot(QStringLiteral("user-library-dsd"), picker);
    d.Cancel(picker);
    d.Cancel(dsd);
}

void Settings(Driver& d, const QPointer<QWidget>& main) {
    d.Click(main, QStringLiteral("cmdEditAdvanced"));
    QPointer<QWidget> advanced = d.Window(QStringLiteral("frmAdvanced"));
    d.Shot(QStringLiteral("advanced-settings"), advanced);
    d.Cancel(advanced);

    // A deposit in an amount unit: the first run's mean deposit in g/ha,
    // which the preferences page sets beside the active material applied
    // (the deposition assessment's sums).
    d.Menu(main, {QStringLiteral("mnuEdit"), QStringLiteral("mnuPrefs")});
    QPointer<QWidget> prefs = d.Window(QStringLiteral("frmPrefs"));
    d.Set(prefs, QStringLiteral("chkUnitsDepFraction"), false);
    d.Choose(prefs, QStringLiteral("cboUnitsNum"), QStringLiteral("g"));
    d.Choose(prefs, QStringLiteral("cboUnitsDen"), QStringLiteral("ha"));
    d.Click(prefs, QStringLiteral("cmdOK"));
    d.WaitClosed(prefs);
    d.Menu(main, {QStringLiteral("mnuView"), QStringLiteral("mnuViewNumerics")});
    QPointer<QWidget> numerics = d.Window(QStringLiteral("frmNumerics"));
    Driver::Figure(QStringLiteral("aerial.meandep.gperha"), d.Text(numerics, QStringLiteral("lblMeanDep")));
    Driver::Note(QStringLiteral("mean deposit unit"), d.Text(numerics, QStringLiteral("lblMeanDepUnits")));
    d.Cancel(numerics);
    DepositionAsFraction(d, main, QString());
}

void Help(Driver& d, const QPointer<QWidget>& main) {
    // The help shows the pictures just taken, not those the build installed.
    const QDir shots(d.OutputFolder());
    const QDir installed(ProgramFile(QStringLiteral("help/screenshots")));
    installed.mkpath(QStringLiteral("."));
    for (const QString& png : shots.entryList({QStringLiteral("*.png")}, QDir::Files)) {
        QFile::remove(installed.filePath(png));
        QFile::copy(shots.filePath(png), installed.filePath(png));
    }
    d.Menu(main, {QStringLiteral("mnuHelp"), QStringLiteral("mnuHelpContents")}, QStringLiteral("menu-help"));
    QPointer<QWidget> help = d.Window(QStringLiteral("frmHelp"));
    d.Shot(QStringLiteral("help-window"), help);
    // A page with its pictures: the manual's first page, at its first one.
    d.Menu(main, {QStringLiteral("mnuHelp"), QStringLiteral("mnuTOLMEXHelp")});
    Driver::Pause(800);
    d.Gui([&] {
        auto* browser = help->findChild<QTextBrowser*>();
        browser->scrollToAnchor(QString());
        QTextCursor found = browser->document()->find(QStringLiteral("How a session goes"));
        if (!found.isNull()) {
            found.clearSelection();
            browser->setTextCursor(found);
            browser->ensureCursorVisible();
            const QRect r = browser->cursorRect();
            browser->verticalScrollBar()->setValue(browser->verticalScrollBar()->value() + r.top() - 10);
        }
    });
    d.Shot(QStringLiteral("help-window-page"), help);
    d.Post([help] {
        if (help) help->close();
    });
    d.WaitClosed(help);
}

// A release height typed with a decimal comma: the box marked once left,
// and Run's refusal. Last of all: the scenario is changed by it.
void TypedText(Driver& d, const QPointer<QWidget>& main) {
    d.Tab(main, QStringLiteral("SSTab1"), 0);
    const QString height = d.Text(main, QStringLiteral("txtReleaseHeight"));
    d.Type(main, QStringLiteral("txtReleaseHeight"), QStringLiteral("1,67"));
    // Leaving the box, as Tab does.
    QLineEdit* next = d.Control<QLineEdit>(main, QStringLiteral("txtAcFlightLines"));
    d.Gui([&] { next->setFocus(Qt::TabFocusReason); });
    d.Menu(main, {QStringLiteral("mnuRun"), QStringLiteral("mnuRunRun")});
    auto box = d.Box();
    Driver::Note(QStringLiteral("refusal"), d.BoxText(box));
    d.Shot(QStringLiteral("typed-number-refused"),
           QList<QWidget*>{d.Control(main, QStringLiteral("fraAircraft")), box.data()});
    d.Answer(box, QMessageBox::Ok);
    d.Type(main, QStringLiteral("txtReleaseHeight"), height);
}

void Script(Driver& d) {
    QPointer<QWidget> main = d.Window(QStringLiteral("frmMain"));
    d.TakePictures(d.Wanted(QStringLiteral("first")));
    // The start-up box of the ground-spray edition.
    QPointer<QWidget> about = d.Window(QStringLiteral("frmAboutVarnolt"));
    d.Shot(QStringLiteral("start-about-varnolt"), QList<QWidget*>{main.data(), about.data()});
    d.Click(about, QStringLiteral("cmdAboutVarnoltOK"));
    d.WaitClosed(about);
    d.Tab(main, QStringLiteral("SSTab1"), 0);
    d.Shot(QStringLiteral("main-window"), main);
    FirstAerialRun(d, main);
    d.TakePictures(true);
    const std::pair<const char*, void (*)(Driver&, const QPointer<QWidget>&)> sections[] = {
        {"plots", Plots},
        {"deposition", DepositionAssessment},
        {"sbstats", SprayBlockStatistics},
        {"stream", StreamAssessment},
        {"gaussian", GaussianExtension},
        {"trajectory", TrajectoryDetails},
        {"multiapp", MultipleApplication},
        {"ground", GroundBoomRun},
        {"canopy", CanopyRun},
        {"regression", Regression},
        {"files", Files},
        {"libraries", Libraries},
        {"settings", Settings},
        {"help", Help},
        {"typed", TypedText},
    };
    for (const auto& [name, section] : sections)
        if (d.Wanted(QLatin1String(name))) section(d, main);
}

// The figures of a file written before, and the figures of this run over
// them (sections not run keep theirs), one "key = value" a line in the
// order of the keys.
GuideFigures ReadFigures(const QString& path) {
    QFile in(path);
    return in.open(QIODevice::ReadOnly) ? ParseGuideFigures(QString::fromUtf8(in.readAll())) : GuideFigures{};
}
bool WriteFigures(const QString& path) {
    GuideFigures all = ReadFigures(path);
    for (const auto& [key, value] : Driver::Figures()) all[key] = value;
    QString text = QStringLiteral(
        "# The figures the user's guide quotes, as the program gave them (tools/guide_shots.cpp,\n"
        "# scripts/guide-screenshots); build/tools/tolmex_check_guide_figures compares the pages with them.\n");
    for (const auto& [key, value] : all) text += key + QStringLiteral(" = ") + value + QLatin1Char('\n');
    QFile out(path);
    return out.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text) && out.write(text.toUtf8()) == text.toUtf8().size();
}

// The home the pictures show: a user's, with the program unpacked in it and
// the data files in Documents. It is made afresh each time, so that the
// paths the pictures show stay the same from one retake to the next; a
// folder there that this driver did not make is left alone.
QDir GuideHome(const QString& path) {
    QDir home(path);
    const QString mark = home.filePath(QStringLiteral(".tolmex-guide-shots"));
    if (home.exists() && !QFileInfo::exists(mark))
        throw std::runtime_error(path.toStdString() + " exists and is not the guide's: remove it or name another with --home");
    for (const char* sub : {"tolmex", "Documents", ".config"}) QDir(home.filePath(QLatin1String(sub))).removeRecursively();
    for (const char* sub : {"tolmex", "Documents", ".config"}) home.mkpath(QLatin1String(sub));
    QFile marker(mark);
    if (!marker.open(QIODevice::WriteOnly)) throw std::runtime_error("cannot write in " + path.toStdString());
    return home;
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("tolmex"));
    QApplication::setOrganizationName(QStringLiteral("tolmex"));
    QStringList args;
    for (int i = 1; i < argc; ++i) args << QString::fromLocal8Bit(argv[i]);
    const auto option = [&args](const QString& name, const QString& fallback) {
        const qsizetype at = args.indexOf(name);
        if (at < 0 || at + 1 >= args.size()) return fallback;
        const QString value = args[at + 1];
        args.remove(at, 2);
        return value;
    };
    QString figures = option(QStringLiteral("--figures"), QString());
    // Named from where the driver started: it works in the home's Documents.
    if (!figures.isEmpty()) figures = QFileInfo(figures).absoluteFilePath();
    const QString homePath = option(QStringLiteral("--home"), QStringLiteral("/home/user"));
    if (args.isEmpty()) {
        std::fprintf(stderr, "usage: tolmex_guide_shots [--figures FILE] [--home DIR] OUTPUT_FOLDER [SECTION...]\n");
        return 2;
    }
    const QString out = QDir(args.takeFirst()).absolutePath();
    const QStringList only = args;
    QDir().mkpath(out);

    QDir home;
    try {
        home = GuideHome(homePath);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "guide shots: %s\n", e.what());
        return 2;
    }
    // The program unpacked in the home: the shipped databases and the help
    // beside a settings file of its own.
    const QString program = home.filePath(QStringLiteral("tolmex"));
    qputenv("HOME", QFile::encodeName(home.path()));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(home.filePath(QStringLiteral(".config"))));
    const QDir build(QCoreApplication::applicationDirPath() + QStringLiteral("/.."));
    for (const char* f : {"tolmex.db", "tqxmaa.db", "varnolt.db"})
        QFile::copy(build.filePath(QLatin1String(f)), QDir(program).filePath(QLatin1String(f)));
    QProcess::execute(QStringLiteral("cp"), {QStringLiteral("-r"), build.filePath(QStringLiteral("help")), program});
    SetProgramFolder(program);
    const QString documents = home.filePath(QStringLiteral("Documents"));
    QDir::setCurrent(documents);

    // A section run alone works out its figures from those of the others as
    // the file keeps them.
    if (!figures.isEmpty()) Driver::Figures() = ReadFigures(figures);

    DriverPrompts prompts;
    g_prompts = &prompts;
    SetPromptService(&prompts);
    // The script starts first: start-up itself may show a modal box.
    int rc = 0;
    Driver driver(out, only);
    driver.SetDataFolder(documents);
    std::thread script([&] {
        try {
            Script(driver);
        } catch (const std::exception& e) {
            std::fprintf(stderr, "guide shots: %s\n", e.what());
            rc = 1;
        }
        QMetaObject::invokeMethod(qApp, [] { QApplication::exit(0); }, Qt::QueuedConnection);
    });
    if (Main()) QApplication::exec();
    script.join();
    EndMain();
    if (!figures.isEmpty() && !WriteFigures(figures)) {
        std::fprintf(stderr, "guide shots: cannot write %s\n", qPrintable(figures));
        rc = 1;
    }
    return rc;
}
