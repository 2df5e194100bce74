#include "core/text/Format.h"
#include "inputs/equipment/ui/NozzleFixture.h"
#include "inputs/equipment/ui/frmNozzleRD.h"

TEST_F(NozzleEditorTest, ShowsTheInstallationAndTheTable) {
    struct Case {
        const char* what;
        int16_t system, method, type, swathType;
        float swath;
        QStringList labels;  // lblACNameLbl, lblACName, lblSemiSpanLabel, lblSemiSpan, lblSemiSpanUnits, left %, right %
        QString header;
    };
    const Case cases[] = {
        {"fixed wing", 1, 0, 3, 0, 20, {"Aircraft:", "Air Tractor AT-401", "Semispan:", "7.62", "m", "40", "60"}, "Hor (m)"},
        {"helicopter, English", 0, 0, 4, 0, 20, {"Aircraft:", "Air Tractor AT-401", "Rotor Radius:", "25", "ft", "40", "60"},
         "Hor (ft)"},
        {"ground: half the swath", 1, 1, 3, 0, 15, {"Vehicle:", "Ground Sprayer", "1/2 Swath Width:", "7.5", "m", "40", "60"},
         "Hor (m)"},
        {"ground, swath as a factor of the wingspan", 1, 1, 3, 2, 1.5f,
         {"Vehicle:", "Ground Sprayer", "1/2 Swath Width:", "7.5", "m", "40", "60"}, "Hor (m)"},
    };
    for (const Case& c : cases) {
        UseUnits(c.system);
        UD.ApplicationMethod = c.method;
        UD.Aircraft.Type = c.type;
        UD.Aircraft.SemiSpan = c.method == 0 ? 7.62f : 5.0f;
        UD.Control.SwathWidthType = c.swathType;
        UD.Control.SwathWidth = c.swath;
        const float h = c.method == 0 ? 7.62f : 7.5f;
        SetNozzles(UD.Nozzles, {{-0.4f * h, 0, 0, 0}, {0, 0, 0, 0}, {0.6f * h, 0.5f, 0.25f, 1}});
        frmNozzles form;
        EXPECT_EQ(form.windowTitle(), QStringLiteral("Nozzles"));
        const QStringList shown = {Label(&form, "lblACNameLbl"), Label(&form, "lblACName"),
                                   Label(&form, "lblSemiSpanLabel"), Label(&form, "lblSemiSpan"),
                                   Label(&form, "lblSemiSpanUnits"), Label(&form, "lblLimit_0"),
                                   Label(&form, "lblLimit_1")};
        EXPECT_EQ(shown, c.labels) << c.what;
        EXPECT_EQ(Grid(&form)->horizontalHeaderItem(0)->text(), c.header) << c.what;
        EXPECT_EQ(Rows(&form).size(), 3) << c.what;
        EXPECT_EQ(Rows(&form)[0][0], QStringLiteral("1")) << c.what;
        EXPECT_EQ(Label(&form, "lblNumNoz"), QStringLiteral("3")) << c.what;
        EXPECT_EQ(Label(&form, "lblSpacingUnits"), c.labels[4]) << c.what;
    }
}

TEST_F(NozzleEditorTest, ExtentsAndBoomLength) {
    struct Case {
        const char* what;
        std::initializer_list<TestNozzle> nozzles;
        const char *left, *right;
        float boomLength;
    };
    const Case cases[] = {
        {"both sides", {{-3, 0, 0, 0}, {0, 0, 0, 0}, {4.5f, 0, 0, 0}}, "40", "60", 60},
        {"right only", {{1.5f, 0, 0, 0}, {3, 0, 0, 0}}, "0", "40", 40},
        {"left beyond the span", {{-9, 0, 0, 0}, {3, 0, 0, 0}}, "120", "40", 120},
    };
    for (const Case& c : cases) {
        UD.Aircraft.SemiSpan = 7.5f;
        SetNozzles(UD.Nozzles, c.nozzles);
        UD.Nozzles.BoomLength = 0;
        frmNozzles form;
        EXPECT_EQ(Label(&form, "lblLimit_0"), QLatin1String(c.left)) << c.what;
        EXPECT_EQ(Label(&form, "lblLimit_1"), QLatin1String(c.right)) << c.what;
        Click(&form, "cmdOK");
        EXPECT_FLOAT_EQ(UD.Nozzles.BoomLength, c.boomLength) << c.what;
    }
}

TEST_F(NozzleEditorTest, AZeroHalfSpanDividesNothing) {
    UD.Aircraft.SemiSpan = 0;
    SetNozzles(UD.Nozzles, {{-3, 0, 0, 0}, {4.5f, 1, 0, 0}});
    frmNozzles form;
    form.show();
    EXPECT_EQ(Label(&form, "lblLimit_0"), QStringLiteral("0"));
    EXPECT_EQ(Label(&form, "lblLimit_1"), QStringLiteral("0"));
    const NozzleViewGeometry& g = form.ViewGeometry();
    EXPECT_DOUBLE_EQ(g.HalfSpan(), 4.5) << "the drawing takes a scale of its own";
    EXPECT_TRUE(std::isfinite(g.Side()) && g.Side() > 0);
    Click(&form, "cmdOK");
    EXPECT_EQ(UD.Nozzles.BoomLength, 0);
}

TEST_F(NozzleEditorTest, SortKeepsEachNozzleWholeAndEqualsInOrder) {
    SetNozzles(UD.Nozzles, {{-1, 0.1f, 0.4f, 0}, {3, 0.2f, 0.5f, 1}, {2, 0.3f, 0.6f, 2}, {2, 0.7f, 0.8f, 0}});
    UD.Nozzles.Source = 2;
    frmNozzles form;
    Click(&form, "cmdSort");
    EXPECT_EQ(NozzlesOf(NozzleLayoutBuffer),
              (std::vector<TestNozzle>{{-1, 0.1f, 0.4f, 0}, {2, 0.3f, 0.6f, 2}, {2, 0.7f, 0.8f, 0}, {3, 0.2f, 0.5f, 1}}));
    EXPECT_EQ(Column(&form, 0), (QStringList{"-1", "2", "2", "3"}));
    EXPECT_EQ(Column(&form, 1), (QStringList{"0.1", "0.3", "0.7", "0.2"}));
    EXPECT_EQ(NozzleLayoutBuffer.Source, 2) << "sorting is no edit";
    EXPECT_EQ(form.SymbolColour(1), frmNozzles::SlotColour(2, false)) << "the colour follows the slot";
}

TEST_F(NozzleEditorTest, AddUpToSixty) {
    struct Case {
        int16_t before;
        int16_t after;
    };
    const Case cases[] = {{59, 60}, {60, 60}};
    for (const Case& c : cases) {
        UD.Nozzles.NumNozzles = c.before;
        for (int i = 0; i < c.before; ++i) UD.Nozzles.Hor[i] = 0.1f * (i + 1);
        UD.Nozzles.Source = 0;
        frmNozzles form;
        Click(&form, "cmdAddTable");
        EXPECT_EQ(NozzleLayoutBuffer.NumNozzles, c.after);
        EXPECT_EQ(Grid(&form)->rowCount(), c.after);
        EXPECT_EQ(Label(&form, "lblNumNoz"), QString::number(c.after));
        if (c.before < c.after) {
            EXPECT_EQ(Rows(&form).last(), (QStringList{"60", "0", "0", "0"}));
            EXPECT_EQ(form.SelectedNozzles(), QVector<int16_t>{59}) << "the new nozzle alone is selected";
            EXPECT_EQ(Grid(&form)->currentRow(), 59);
            EXPECT_EQ(NozzleLayoutBuffer.NozzleType[59], 0);
            EXPECT_EQ(NozzleLayoutBuffer.Source, 1);
            EXPECT_EQ(form.SymbolCentre(59), form.ViewGeometry().BoomCentre()) << "drawn at the boom's middle";
            EXPECT_EQ(form.SymbolColour(59), frmNozzles::SlotColour(0, true));
        } else {
            EXPECT_EQ(NozzleLayoutBuffer.Source, 0) << "a full layout is left alone";
        }
        // The drawing's Add does the same.
        const int16_t n = NozzleLayoutBuffer.NumNozzles;
        Click(&form, "cmdAddPicture");
        EXPECT_EQ(NozzleLayoutBuffer.NumNozzles, n);
    }
}

TEST_F(NozzleEditorTest, DeleteKeepsAtLeastOneNozzle) {
    const std::initializer_list<TestNozzle> five = {
        {1, 0, 0, 0}, {2, 0, 0, 1}, {3, 0, 0, 2}, {4, 0, 0, 0}, {5, 0, 0, 1}};
    struct Case {
        const char* what;
        QVector<int16_t> selection;
        QStringList hor;
        int current;  // the table's current row after, -1 unchanged
    };
    const Case cases[] = {
        {"nothing selected", {}, {"1", "2", "3", "4", "5"}, -1},
        {"every nozzle", {0, 1, 2, 3, 4}, {"1", "2", "3", "4", "5"}, -1},
        {"not contiguous, from the drawing", {3, 0, 2}, {"2", "5"}, 0},
        {"the last ones", {3, 4}, {"1", "2", "3"}, 2},
    };
    for (const Case& c : cases) {
        SetNozzles(UD.Nozzles, five);
        UD.Nozzles.Source = 0;
        frmNozzles form;
        form.SetSelection(c.selection);
        const NozzleLayout before = NozzleLayoutBuffer;
        Click(&form, "cmdDeleteTable");
        EXPECT_EQ(Column(&form, 0), c.hor) << c.what;
        EXPECT_EQ(Label(&form, "lblNumNoz"), QString::number(c.hor.size())) << c.what;
        QStringList numbers;
        for (const QStringList& r : Rows(&form)) numbers << r[0];
        QStringList expected;
        for (int i = 1; i <= c.hor.size(); ++i) expected << QString::number(i);
        EXPECT_EQ(numbers, expected) << c.what;
        if (c.current < 0) {
            EXPECT_EQ(NozzleLayoutBuffer, before) << c.what;
        } else {
            EXPECT_EQ(Grid(&form)->currentRow(), c.current) << c.what;
            EXPECT_EQ(form.SelectedNozzles(), QVector<int16_t>{int16_t(c.current)}) << c.what;
            EXPECT_EQ(NozzleLayoutBuffer.Source, 1) << c.what;
            EXPECT_EQ(form.LoadedSymbols(), c.hor.size()) << c.what;
        }
    }
    SetNozzles(UD.Nozzles, five);
    frmNozzles form;
    form.SetSelection({1, 2});
    Click(&form, "cmdDeletePicture");
    EXPECT_EQ(NozzlesOf(NozzleLayoutBuffer), (std::vector<TestNozzle>{{1, 0, 0, 0}, {4, 0, 0, 0}, {5, 0, 0, 1}}))
        << "slots go with their nozzles";
}

TEST_F(NozzleEditorTest, TableSelectionSelectsNozzles) {
    SetNozzles(UD.Nozzles, {{1, 0, 0, 0}, {2, 0, 0, 1}, {3, 0, 0, 2}, {4, 0, 0, 0}});
    frmNozzles form;
    QTableWidget* g = Grid(&form);
    g->setRangeSelected(QTableWidgetSelectionRange(3, 0, 1, 2), true);
    EXPECT_EQ(form.SelectedNozzles(), (QVector<int16_t>{1, 2, 3}));
    EXPECT_EQ(form.SymbolColour(1), frmNozzles::SlotColour(1, true));
    EXPECT_EQ(form.SymbolColour(0), frmNozzles::SlotColour(0, false));
}

TEST_F(NozzleEditorTest, GenerateShowsTheGeneratorsMessages) {
    struct Case {
        const char *count, *extent, *spacing;
        QString message;
        int n;
    };
    const Case cases[] = {
        {"", "65", "0.237", {}, 43},
        {"5", "", "", "Two values are needed to generate a regular distribution.", 3},
        {"5", "65", "0.2", "Only two values should be specified to generate a regular distribution.", 3},
        {"", "0", "0.237", "Enter positive Extent and Spacing.", 3},
        {"0", "50", "", "Nozzles must be at least 1", 1},
        {"75", "", "0.1", "Nozzles may not be greater than 60", 60},
        {"", "100", "0.1",
         "This distribution requires more than 60 nozzles. The Extent will be reduced to match this limit.", 60},
    };
    for (const Case& c : cases) {
        Script().reset();
        SetNozzles(UD.Nozzles, {{-1, 0.5f, 0, 1}, {0, 0, 0, 2}, {1, 0, 0.5f, 0}});
        UD.Nozzles.Source = 0;
        frmNozzles form;
        Child<QLineEdit>(&form, QStringLiteral("txtNozzles"))->setText(QLatin1String(c.count));
        Child<QLineEdit>(&form, QStringLiteral("txtExtent"))->setText(QLatin1String(c.extent));
        Child<QLineEdit>(&form, QStringLiteral("txtSpacing"))->setText(QLatin1String(c.spacing));
        if (!c.message.isEmpty()) Script().answer(MsgResult::OK);
        Click(&form, "cmdGenRegDist");
        EXPECT_EQ(Script().texts(), c.message.isEmpty() ? QStringList() : QStringList{c.message}) << c.count << c.extent;
        EXPECT_EQ(NozzleLayoutBuffer.NumNozzles, c.n) << c.count << c.extent;
        EXPECT_EQ(Grid(&form)->rowCount(), c.n);
        EXPECT_EQ(Label(&form, "lblNumNoz"), QString::number(c.n));
        EXPECT_EQ(Child<QLineEdit>(&form, QStringLiteral("txtExtent"))->text(), QLatin1String(c.extent))
            << "the boxes keep their texts";
    }
}

TEST_F(NozzleEditorTest, OkSortsAndWritesCancelWritesNothing) {
    SetNozzles(UD.Nozzles, {{2, 0.1f, 0, 1}, {-2, 0.2f, 0, 0}});
    UD.Nozzles.Hor[5] = 42;
    const UserData before = UD;
    {
        frmNozzles form;
        Click(&form, "cmdAddTable");
        Click(&form, "cmdCancel");
        EXPECT_EQ(form.result(), QDialog::Rejected);
        EXPECT_EQ(UD.Nozzles, before.Nozzles);
        EXPECT_EQ(AppState.DataChanged, 0);
        EXPECT_EQ(RD.Valid, -1);
    }
    frmNozzles form;
    Click(&form, "cmdAddTable");
    Click(&form, "cmdOK");
    EXPECT_EQ(form.result(), QDialog::Accepted);
    EXPECT_EQ(NozzlesOf(UD.Nozzles), (std::vector<TestNozzle>{{-2, 0.2f, 0, 0}, {0, 0, 0, 0}, {2, 0.1f, 0, 1}}));
    EXPECT_EQ(UD.Nozzles.Hor[5], 42) << "entries beyond the count keep their values";
    EXPECT_EQ(UD.Nozzles.Name, before.Nozzles.Name);
    EXPECT_EQ(AppState.DataChanged, -1);
    EXPECT_EQ(RD.Valid, 0);
}

TEST_F(NozzleEditorTest, EnterAndEscapeCloseTheWindowOutsideTheCellEditor) {
    struct Case {
        const char* what;
        const char* focus;
        int key;
        QDialog::DialogCode result;
    };
    const Case cases[] = {
        {"Enter in the table", "grdNozzle", Qt::Key_Return, QDialog::Accepted},
        {"Enter in a generate box", "txtSpacing", Qt::Key_Enter, QDialog::Accepted},
        {"Enter on Cancel", "cmdCancel", Qt::Key_Return, QDialog::Accepted},
        {"Esc in the table", "grdNozzle", Qt::Key_Escape, QDialog::Rejected},
        {"Esc in a generate box", "txtNozzles", Qt::Key_Escape, QDialog::Rejected},
    };
    for (const Case& c : cases) {
        SetNozzles(UD.Nozzles, {{1, 0, 0, 0}, {-1, 0, 0, 0}});
        AppState.DataChanged = 0;
        frmNozzles form;
        form.show();
        QWidget* target = Child<QWidget>(&form, QLatin1String(c.focus));
        target->setFocus();
        QTest::keyClick(target, Qt::Key(c.key));
        EXPECT_EQ(form.result(), c.result) << c.what;
        EXPECT_FALSE(form.isVisible()) << c.what;
        EXPECT_EQ(AppState.DataChanged, c.result == QDialog::Accepted ? -1 : 0) << c.what;
        if (c.result == QDialog::Accepted) { EXPECT_EQ(UD.Nozzles.Hor[0], -1) << c.what << ": saved sorted"; }
    }
}

TEST_F(NozzleEditorTest, TheCellEditor) {
    struct Case {
        const char* what;
        int row, col;
        QString typed;
        int endKey;
        QString cell;
        TestNozzle nozzle;  // nozzle row after
        const char *left, *right;
        int16_t source;
    };
    const Case cases[] = {
        {"a typed digit is added to the Hor text; Enter commits", 1, 0, "5", Qt::Key_Return, "3.755",
         {3.755f, 0.5f, 0.25f, 1}, "40", "50.07", 1},
        {"Ver: the extents stay", 1, 1, "5", Qt::Key_Return, "0.55", {3.75f, 0.55f, 0.25f, 1}, "40", "50", 1},
        {"Fwd, leaving with Down", 1, 2, "1", Qt::Key_Down, "0.251", {3.75f, 0.5f, 0.251f, 1}, "40", "50", 1},
        {"Esc keeps the old value", 1, 0, "5", Qt::Key_Escape, "3.75", {3.75f, 0.5f, 0.25f, 1}, "40", "50", 0},
        {"a text that is not a number stays as typed; the nozzle keeps its place", 1, 0, "\bx", Qt::Key_Return,
         "3.7x", {3.75f, 0.5f, 0.25f, 1}, "40", "50", 0},
    };
    for (const Case& c : cases) {
        UD.Aircraft.SemiSpan = 7.5f;
        SetNozzles(UD.Nozzles, {{-3, 0, 0, 0}, {3.75f, 0.5f, 0.25f, 1}});
        UD.Nozzles.Source = 0;
        frmNozzles form;
        form.show();
        QApplication::setActiveWindow(&form);
        QTableWidget* g = Grid(&form);
        g->setFocus();
        g->setCurrentCell(c.row, c.col);
        for (const QChar ch : c.typed) {
            QWidget* to = form.Editing() ? static_cast<QWidget*>(Child<QLineEdit>(&form, QStringLiteral("txtEdit"))) : g;
            if (ch == QLatin1Char('\b'))
                QTest::keyClick(to, Qt::Key_Backspace);
            else
                QTest::keyClicks(to, QString(ch));
        }
        ASSERT_TRUE(form.Editing()) << c.what;
        QTest::keyClick(Child<QLineEdit>(&form, QStringLiteral("txtEdit")), Qt::Key(c.endKey));
        EXPECT_FALSE(form.Editing()) << c.what;
        EXPECT_TRUE(form.isVisible()) << c.what << ": the keys end the edit only";
        EXPECT_EQ(g->item(c.row, c.col)->text(), c.cell) << c.what;
        EXPECT_EQ(NozzlesOf(NozzleLayoutBuffer)[1], c.nozzle) << c.what;
        EXPECT_EQ(Label(&form, "lblLimit_0"), QLatin1String(c.left)) << c.what;
        EXPECT_EQ(Label(&form, "lblLimit_1"), QLatin1String(c.right)) << c.what;
        EXPECT_EQ(NozzleLayoutBuffer.Source, c.source) << c.what;
        if (c.endKey == Qt::Key_Down) { EXPECT_EQ(g->currentRow(), 1) << "the last row stays current"; }
    }
}

// A cell holding a text that is not a number keeps it while the table is
// shown again and its nozzle stays where it was (Add, the other view, a
// drag that moves it along the other axes); Sort and Delete, which move
// rows, refuse it as OK does; a drag that moves that position, Generate and
// Import show the positions they make.
TEST_F(NozzleEditorTest, ATextThatIsNotANumberStaysUntilItsPositionChanges) {
    UD.Aircraft.SemiSpan = 7.5f;
    SetNozzles(UD.Nozzles, {{-3, 0, 0, 0}, {3.75f, 0.5f, 0.25f, 1}});
    frmNozzles form;
    form.show();
    QTableWidget* g = Grid(&form);
    const auto type = [&](int col, const QString& text) {
        g->setCurrentCell(1, col);
        ASSERT_TRUE(form.BeginCellEdit());
        Child<QLineEdit>(&form, QStringLiteral("txtEdit"))->setText(text);
        form.txtEdit_LostFocus();
    };
    type(0, QStringLiteral("1O"));
    type(2, QStringLiteral("0,5"));
    EXPECT_EQ(NozzlesOf(NozzleLayoutBuffer)[1], (TestNozzle{3.75f, 0.5f, 0.25f, 1})) << "the nozzle stays";

    Click(&form, "cmdAddTable");
    Child<QComboBox>(&form, QStringLiteral("cboView"))->setCurrentIndex(1);
    Child<QComboBox>(&form, QStringLiteral("cboView"))->setCurrentIndex(0);
    ASSERT_EQ(g->rowCount(), 3);
    EXPECT_EQ(Rows(&form)[1], (QStringList{"2", "1O", "0.5", "0,5"}));

    for (const char* command : {"cmdSort", "cmdDeleteTable"}) {
        Script().reset();
        Script().answer(MsgResult::OK);
        g->setCurrentCell(2, 0);
        Click(&form, command);
        ASSERT_EQ(Script().texts().size(), 1) << command;
        EXPECT_TRUE(Script().texts()[0].startsWith(QStringLiteral("Nozzles table, row 2, Hor (m): \"1O\"")))
            << Script().texts()[0].toStdString();
        EXPECT_EQ(NozzleLayoutBuffer.NumNozzles, 3) << command;
        EXPECT_EQ(Rows(&form)[1][1], QStringLiteral("1O")) << command;
    }

    // From behind a drag moves Hor and Ver: Fwd keeps its text.
    ClickNozzle(form, 1);
    Drag(form, 1, 30, -15);
    ASSERT_NE(NozzleLayoutBuffer.Hor[1], 3.75f);
    EXPECT_EQ(Rows(&form)[1][1], FormatValue(NozzleLayoutBuffer.Hor[1]));
    EXPECT_EQ(Rows(&form)[1][3], QStringLiteral("0,5"));

    Child<QLineEdit>(&form, QStringLiteral("txtNozzles"))->setText(QStringLiteral("2"));
    Child<QLineEdit>(&form, QStringLiteral("txtExtent"))->setText(QStringLiteral("50"));
    Child<QLineEdit>(&form, QStringLiteral("txtSpacing"))->clear();
    Click(&form, "cmdGenRegDist");
    ASSERT_EQ(g->rowCount(), 2);
    EXPECT_EQ(Rows(&form)[1][3], FormatValue(NozzleLayoutBuffer.Fwd[1]));
}

TEST_F(NozzleEditorTest, AnUneditedCellKeepsItsNumber) {
    SetNozzles(UD.Nozzles, {{1.23456789f, 0, 0, 0}});
    frmNozzles form;
    form.show();
    QTableWidget* g = Grid(&form);
    g->setCurrentCell(0, 0);
    ASSERT_TRUE(form.BeginCellEdit(QStringLiteral("9")));
    auto* editor = Child<QLineEdit>(&form, QStringLiteral("txtEdit"));
    editor->backspace();  // back to the text the cell showed
    form.txtEdit_LostFocus();
    EXPECT_EQ(g->item(0, 0)->text(), QStringLiteral("1.23"));
    EXPECT_EQ(NozzleLayoutBuffer.Hor[0], 1.23456789f);
}

TEST_F(NozzleEditorTest, ImportReplacesThePositions) {
    struct Case {
        const char* what;
        int16_t system;
        QByteArray content;
        int n;
        QString firstHor;
    };
    QByteArray records;
    for (int i = 0; i < 42; ++i) records += QByteArray::number(-4.8585 + 0.237 * i, 'f', 4) + ",0,0\r\n";
    const Case cases[] = {
        {"comments, a blank line and 42 records", 1, "# a\r\n# b\r\n\r\n" + records, 42, "-4.86"},
        {"English: the file is in metres", 0, "1.524,0.3048,0\r\n-1.524,0,0.6096\r\n", 2, "5"},
    };
    for (const Case& c : cases) {
        Script().reset();
        UseUnits(c.system);
        SetNozzles(UD.Nozzles, {{1, 1, 1, 2}, {2, 2, 2, 1}});
        UD.Nozzles.Source = 0;
        frmNozzles form;
        QTemporaryDir dir;
        Script().answerFile(LayoutFile(dir, c.content));
        Click(&form, "cmdImport");
        ASSERT_EQ(Script().prompts().size(), 1) << c.what;
        EXPECT_EQ(Script().prompts()[0].kind, QStringLiteral("file"));
        EXPECT_FALSE(Script().prompts()[0].file.save);
        EXPECT_EQ(NozzleLayoutBuffer.NumNozzles, c.n) << c.what;
        EXPECT_EQ(Grid(&form)->rowCount(), c.n) << c.what;
        EXPECT_EQ(Rows(&form)[0][1], c.firstHor) << c.what;
        EXPECT_EQ(Label(&form, "lblNumNoz"), QString::number(c.n));
        EXPECT_EQ(NozzleLayoutBuffer.Source, 1);
        for (int i = 0; i < c.n; ++i) EXPECT_EQ(NozzleLayoutBuffer.NozzleType[i], 0) << c.what;
    }
}

TEST_F(NozzleEditorTest, AFailedImportChangesNothing) {
    struct Case {
        const char* what;
        QByteArray content;
        QString why;
    };
    QByteArray many;
    for (int i = 0; i < 61; ++i) many += QByteArray::number(i) + ",0,0\r\n";
    const Case cases[] = {
        {"a comment after the first record", "1,0,0\r\n#\r\n2,0,0\r\n", "Line 2: \"#\" is not a number"},
        {"61 records", many, "The file holds more than 60 nozzles."},
    };
    for (const Case& c : cases) {
        Script().reset();
        SetNozzles(UD.Nozzles, {{1, 1, 1, 2}, {2, 2, 2, 1}});
        UD.Nozzles.Source = 0;
        frmNozzles form;
        const NozzleLayout before = NozzleLayoutBuffer;
        const QList<QStringList> rows = Rows(&form);
        QTemporaryDir dir;
        Script().answerFile(LayoutFile(dir, c.content));
        Script().answer(MsgResult::OK);
        Click(&form, "cmdImport");
        ASSERT_EQ(Script().prompts().size(), 2) << c.what;
        EXPECT_EQ(Script().prompts()[1].text, QStringLiteral("Error importing file: layout.txt\r\n") + c.why) << c.what;
        EXPECT_EQ(Script().prompts()[1].icon, MsgIcon::Critical);
        EXPECT_EQ(NozzleLayoutBuffer, before) << c.what;
        EXPECT_EQ(Rows(&form), rows) << c.what;
    }
    // A cancelled file dialog does nothing.
    Script().reset();
    frmNozzles form;
    const NozzleLayout before = NozzleLayoutBuffer;
    Script().answerFile(QString());
    Click(&form, "cmdImport");
    EXPECT_EQ(NozzleLayoutBuffer, before);
}

TEST_F(NozzleEditorTest, TheRegularRowDialog) {
    UseUnits(0);
    struct Case {
        const char* button;
        bool cancelled;
    };
    for (const Case& c : {Case{"cmdOK", false}, Case{"cmdCancel", true}}) {
        frmNozzleRD dialog;
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Generate Regular Nozzle Distribution"));
        EXPECT_EQ(Label(&dialog, "lblSpacingUnits"), QStringLiteral("ft"));
        EXPECT_TRUE(dialog.Cancelled);
        EXPECT_TRUE(dialog.txtNozzles->text().isEmpty());
        dialog.show();
        dialog.txtNozzles->setText(QStringLiteral("12"));
        Click(&dialog, c.button);
        EXPECT_EQ(dialog.Cancelled, c.cancelled) << c.button;
        EXPECT_FALSE(dialog.isVisible()) << c.button;
        EXPECT_EQ(dialog.txtNozzles->text(), QStringLiteral("12")) << "the caller reads the texts after";
    }
}
