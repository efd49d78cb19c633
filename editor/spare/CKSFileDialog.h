#pragma once
// A file dialog (open or save) that centres itself on the screen when it runs, with helpers to
// ask for a document's file name and to save a document: the filter is given as "|"-separated
// pairs of description and pattern, and a proposed name is the document title cut at the first
// of " #%;/\". No window of the program creates one; it is kept as a self-contained control.

#include <QFileDialog>

#include <functional>

class CKSFileDialog : public QFileDialog
{
    Q_OBJECT

public:
    // open: an open dialog, else a save dialog; filter in the "|" form ("Text (*.txt)|*.txt|").
    CKSFileDialog(bool open, const QString& defaultExtension = QString(), const QString& fileName = QString(),
                  const QString& filter = QString(), QWidget* parent = nullptr);

    void SetFilterText(const QString& filter);
    QString GetFilterText() const { return m_strFilter; }

    // Runs the dialog centred on the screen; QDialog::Accepted or Rejected.
    int DoModal();

    // Asks for a document file name with the dialog's filter, or "My File Format (*.mff)|*.mff|My
    // File Format Files (*.mff)" when it has none. True with the chosen path.
    bool PromptDocumentFileName(QString& path);
    // Proposes a name from title, asks for the path and calls save with it. A save that fails
    // removes the partly written file. True when saved.
    bool SaveDocument(const QString& title, const std::function<bool(const QString&)>& save);

    // The "|" form as the dialog's name filters: "Text (*.txt)|*.txt|" gives "Text (*.txt)".
    static QStringList ConvertFilter(const QString& filter);
    // title cut at the first of " #%;/\".
    static QString ProposedFileName(const QString& title);
    // Top-left corner that centres a window of size on a screen of screenSize.
    static QPoint CentredPosition(const QSize& screenSize, const QSize& size);

protected:
    // Runs the dialog (a test replaces it).
    virtual int RunModal();

private:
    QString m_strFilter;
};
