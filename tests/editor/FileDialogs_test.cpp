// The export and import file dialogs: the separator a choice gives, and the choices remembered
// in the profile between runs (each test has its own settings file).

#include "editor/CExportDialog.h"
#include "editor/CImportDialog.h"
#include "platform/AppProfile.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QTreeView>
#include <QtTest>

// Checks what the export and import dialogs offer, return and keep. The separator cases call a
// static function and need no window; the others build the dialogs without showing them and work
// their controls directly. The two remembering cases confirm a choice through OnFileNameOK(), then
// build a second dialog that can know it only from the profile. Because init() deletes the
// settings file before each case, the defaults can be tested and the cases may run in any order.
class FileDialogsTest : public QObject
{
    Q_OBJECT

private slots:
    // Every case starts from an empty profile (the test's own settings file).
    void init() { QFile::remove(qEnvironmentVariable("TQ_REGISTRY_FILE")); }
    void separatorFollowsTheFirstWordOfTheChoice_data();
    void separatorFollowsTheFirstWordOfTheChoice();
    void exportChoicesAreRemembered();
    void importChoiceIsRemembered();
    void dialogsProposeAChineseNameAndFitTheirColumns();
};

void FileDialogsTest::separatorFollowsTheFirstWordOfTheChoice_data()
{
    QTest::addColumn<QString>("format");
    QTest::addColumn<QString>("separator");
    QTest::newRow("comma") << "逗号分隔符" << ",";
    // This choice is spelled 分割符 where the others have 分隔符, and the text goes to SeparatorOfFormat
    // exactly as written here.
    QTest::newRow("tab") << "TAB分割符" << "\t";
    QTest::newRow("bar") << "管道分隔符" << "|";
    QTest::newRow("semicolon") << "分号分隔符" << ";";
    QTest::newRow("none") << "<无>" << "";
}

void FileDialogsTest::separatorFollowsTheFirstWordOfTheChoice()
{
    QFETCH(QString, format);
    QFETCH(QString, separator);
    QCOMPARE(QString::fromStdString(CExportDialog::SeparatorOfFormat(format)), separator);
}

void FileDialogsTest::exportChoicesAreRemembered()
{
    {
        // The inner block destroys this dialog before the next one is built, so nothing but the
        // profile links the two.
        CExportDialog dialog(QStringLiteral("导出表中所有数据"));
        QCOMPARE(dialog.windowTitle(), QStringLiteral("导出表中所有数据"));
        QCOMPARE(dialog.FormatCombo()->count(), 5);
        // Nothing remembered yet: comma and a caption line.
        QCOMPARE(dialog.FormatCombo()->currentText(), QStringLiteral("逗号分隔符"));
        QVERIFY(dialog.ColumnNamesCheck()->isChecked());
        dialog.FormatCombo()->setCurrentText(QStringLiteral("管道分隔符"));
        dialog.ColumnNamesCheck()->setChecked(false);
        // Called directly in place of a click on the accept button; the getters and the profile
        // are checked only after it.
        dialog.OnFileNameOK();
        QCOMPARE(dialog.GetSeparator(), std::string("|"));
        QVERIFY(!dialog.GetColumnNames());
        QVERIFY(dialog.GetProfileError().empty());
    }
    // The default passed is empty, so the expected text can only come from a stored value.
    QCOMPARE(AppProfile::GetProfileString("Grid\\Export Options", "Format", {}), std::string("管道分隔符"));
    CExportDialog again(QStringLiteral("导出所选数据"));
    QCOMPARE(again.FormatCombo()->currentText(), QStringLiteral("管道分隔符"));
    QVERIFY(!again.ColumnNamesCheck()->isChecked());
}

void FileDialogsTest::importChoiceIsRemembered()
{
    {
        CImportDialog dialog;
        QCOMPARE(dialog.windowTitle(), QStringLiteral("导入外部数据"));
        QVERIFY(dialog.ColumnNamesCheck()->isChecked());
        dialog.ColumnNamesCheck()->setChecked(false);
        dialog.OnFileNameOK();
        QVERIFY(!dialog.GetColumnNames());
    }
    CImportDialog again;
    QVERIFY(!again.ColumnNamesCheck()->isChecked());
    // The default is 1, the opposite of the expected 0, so a missing entry would fail here instead
    // of passing as unchecked.
    QCOMPARE(AppProfile::GetProfileInt("Grid\\Import Options", "ColumnNames", 1), 0);
}

// Regression: the export proposed the English name "Untitled", and both dialogs cut their size
// and date columns.
void FileDialogsTest::dialogsProposeAChineseNameAndFitTheirColumns()
{
    CExportDialog exportDialog(QStringLiteral("导出表中所有数据"));
    // fileNameEdit, like treeView below, is an object name inside Qt's own file dialog; a native
    // system dialog has no such children and the look-up would give null.
    QCOMPARE(exportDialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->text(), QStringLiteral("未命名"));
    CImportDialog importDialog;
    // The casts give both pointers one type, which the braced list needs for its element type to
    // be deduced.
    for (QFileDialog* dialog : {static_cast<QFileDialog*>(&exportDialog), static_cast<QFileDialog*>(&importDialog)}) {
        const QHeaderView* header = dialog->findChild<QTreeView*>(QStringLiteral("treeView"))->header();
        // Column 0, the file name, takes the width left over, while the columns from 1 on are
        // sized to their contents.
        QCOMPARE(header->sectionResizeMode(0), QHeaderView::Stretch);
        for (int column = 1; column < header->count(); ++column)
            QCOMPARE(header->sectionResizeMode(column), QHeaderView::ResizeToContents);
    }
}

QTEST_MAIN(FileDialogsTest)
#include "FileDialogs_test.moc"
