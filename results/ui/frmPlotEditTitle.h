// The title editor: the text of one plot title, its font and colour, with
// a preview. The preview label lblData holds the edited state; the plot
// window hands a title in and reads it back through it.
//
// Enter accepts and Esc cancels; Shift+Enter types a line break, which the
// title holds as CR LF and the text field shows as a new line.
#pragma once

#include <QColor>
#include <QDialog>
#include <QFont>

class QLabel;
class QPlainTextEdit;
class QPushButton;

class frmPlotEditTitle : public QDialog {
    Q_OBJECT
public:
    explicit frmPlotEditTitle(QWidget* parent = nullptr);

    // "True" after OK, else "False".
    QString Tag() const { return m_tag; }

    // The preview's text, line breaks as CR LF; setting it also fills the
    // text field.
    QString Caption() const;
    void SetCaption(const QString& text);
    QFont PreviewFont() const;
    void SetPreviewFont(const QFont& font);
    QColor PreviewColor() const;
    void SetPreviewColor(const QColor& color);

    void reject() override;

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void cmdOK_Click();
    void cmdCancel_Click();
    void cmdFont_Click();
    // The preview as first shown, kept in lblSave for Cancel.
    void SaveLabel();
    void RestoreLabel();
    void txtTitle_Change();
    void FitText();

    QPlainTextEdit* txtTitle;
    QLabel* lblPreview;
    QLabel* lblData;
    QPushButton* cmdFont;
    QPushButton* cmdCancel;
    QPushButton* cmdOK;
    QLabel* lblSave;
    QString m_tag = QStringLiteral("False");
    int16_t LabelSaved = 0;
    bool m_mirroring = false;
};
