// The core's choosers as the program shows them: the file dialog's filter list, a file and a
// folder chosen through the scripted dialog runner, the folder validation that keeps OK disabled,
// and the project list giving the picked row.

#include "app/QtFileChooser.h"
#include "app/QtFolderChooser.h"
#include "app/CSelectProjectDialog.h"
#include "app/QtProjectChooser.h"
#include "support/RecordingMessageService.h"
#include "support/TempDir.h"

#include <QDialogButtonBox>
#include <QFileDialog>
#include <QPushButton>
#include <QTableWidget>
#include <QtTest>

#include <fstream>

class QtChoosersTest : public QObject
{
    Q_OBJECT

private slots:
    void filterListBecomesQtNameFilters_data()
    {
        QTest::addColumn<QString>("filter");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("import source")
            << "Sorvig数据库|*.mdb;*.db| 数据库文件 (*.mdb)|*.mdb| 数据库文件 (*.db)|*.db|All Files (*.*)|*.*||"
            << QStringList{"Sorvig数据库 (*.mdb *.db)", "数据库文件 (*.mdb)", "数据库文件 (*.db)", "All Files (*)"};
        QTest::newRow("several patterns") << "文本文件|*.txt;*.csv||" << QStringList{"文本文件 (*.txt *.csv)"};
        QTest::newRow("empty") << "" << QStringList{};
    }
    void filterListBecomesQtNameFilters()
    {
        QFETCH(QString, filter);
        QFETCH(QStringList, expected);
        QCOMPARE(QtFileChooser::ToNameFilters(filter.toStdString()), expected);
    }

    void openModeGivesTheChosenFileAndCancelLeavesThePath()
    {
        TempDir dir;
        const auto file = dir / "PXQUIRN1.mdb";
        std::ofstream(file) << "x";
        DialogRunner runner = [&](QDialog& d) {
            auto& dialog = dynamic_cast<QFileDialog&>(d);
            // The dialog opens in the request's folder with the proposed name.
            if (dialog.directory().absolutePath() != QString::fromStdString(dir.path().string()))
                return int(QDialog::Rejected);
            dialog.selectFile(QString::fromStdString(file.string()));
            static_cast<QDialog&>(dialog).accept();
            return dialog.result();
        };
        QtFileChooser chooser(runner);
        IFileChooser::Request request;
        request.title = "选择工程地质勘察数据库";
        request.folder = dir.path().string();
        request.fileName = "PXQUIRN1.mdb";
        request.filter = "Sorvig数据库|*.mdb||";
        std::string path;
        QVERIFY(chooser.ChooseFile(request, path));
        QCOMPARE(QString::fromStdString(path), QString::fromStdString(file.string()));

        DialogRunner cancel = [](QDialog& d) {
            d.reject();
            return int(QDialog::Rejected);
        };
        QtFileChooser cancelled(cancel);
        std::string untouched = "before";
        QVERIFY(!cancelled.ChooseFile(request, untouched));
        QCOMPARE(untouched, std::string("before"));
    }

    void folderValidationKeepsOkDisabledForARefusedFolder()
    {
        TempDir dir;
        std::filesystem::create_directories(dir / "good");
        std::filesystem::create_directories(dir / "bad");
        IFolderChooser::Request request;
        request.title = "选择工作路径";
        request.startFolder = dir.path().string();
        request.showStatus = true;
        request.validate = [](const std::string& folder, std::string& status) {
            const bool ok = folder.size() >= 4 && folder.substr(folder.size() - 4) == "good";
            status = ok ? "可用" : "不可用";
            return ok;
        };
        bool okEnabledForBad = true;
        DialogRunner runner = [&](QDialog& d) {
            auto& dialog = dynamic_cast<QFileDialog&>(d);
            auto* buttons = dialog.findChild<QDialogButtonBox*>();
            QPushButton* ok = buttons ? buttons->button(QDialogButtonBox::Open) : nullptr;
            emit dialog.currentChanged(QString::fromStdString((dir / "bad").string()));
            okEnabledForBad = ok && ok->isEnabled();
            emit dialog.currentChanged(QString::fromStdString((dir / "good").string()));
            dialog.selectFile(QString::fromStdString((dir / "good").string()));
            static_cast<QDialog&>(dialog).accept();
            return dialog.result();
        };
        QtFolderChooser chooser(runner);
        std::string folder;
        QVERIFY(chooser.ChooseFolder(request, folder));
        QVERIFY(!okEnabledForBad);
        QCOMPARE(QString::fromStdString(folder), QString::fromStdString((dir / "good").string()));
    }

    void projectListGivesThePickedRowAndRefusesOkWithoutOne()
    {
        IProjectChooser::Offer offer;
        offer.codes = {"A-1", "B-2"};
        offer.names = {"甲工程", "乙工程"};
        offer.sourceIndexes = {7, 9};
        offer.standards = {0, 1};
        RecordingMessageService messages;
        int refusedOk = 0;
        DialogRunner runner = [&](QDialog& d) {
            auto& dialog = dynamic_cast<CSelectProjectDialog&>(d);
            dialog.OnInitDialog(); // as showing it does
            QTableWidget* list = dialog.ProjectList();
            list->clearSelection();
            d.accept(); // refused: no row chosen
            refusedOk += d.isVisible() || d.result() != QDialog::Accepted;
            list->selectRow(1);
            d.accept();
            return d.result();
        };
        QtProjectChooser chooser(runner, messages);
        IProjectChooser::Choice choice;
        QVERIFY(chooser.ChooseProject(offer, choice));
        QCOMPARE(choice.sourceIndex, 9);
        QCOMPARE(choice.code, std::string("B-2"));
        QCOMPARE(choice.name, std::string("乙工程"));
        QCOMPARE(refusedOk, 1);
        QCOMPARE(messages.texts(), std::vector<std::string>{"没有选中一条!"});
    }
};

QTEST_MAIN(QtChoosersTest)
#include "QtChoosers_test.moc"
