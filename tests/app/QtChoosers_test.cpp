// The core's choosers as the program shows them: the file dialog's filter list, a file and a
// folder chosen through the scripted dialog runner, the folder validation that keeps OK disabled,
// and the project list giving the picked row.

#include "app/CTQ_MainApp.h"
#include "app/QtFileChooser.h"
#include "app/QtFolderChooser.h"
#include "app/CSelectProjectDialog.h"
#include "app/QtProjectChooser.h"
#include "support/RecordingMessageService.h"
#include "support/TempDir.h"

#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QTreeView>
#include <QPushButton>
#include <QSettings>
#include <QTableWidget>
#include <QtTest>

#include <fstream>
#include <functional>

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

    // Without Qt's translation (a system without the package) nothing is installed and the
    // choosers keep Qt's English texts: the program goes on as before.
    void withoutQtsTranslationTheChoosersStayEnglish()
    {
        TempDir dir;
        QVERIFY(!CTQ_MainApp::InstallQtTranslations(QString::fromStdString(dir.path().string())));
        QCOMPARE(QCoreApplication::translate("QFileDialog", "All Files (*)"), QStringLiteral("All Files (*)"));
        QCOMPARE(QtFileChooser::ToNameFilters("数据库文件 (*.mdb)|*.mdb|All Files (*.*)|*.*||"),
                 (QStringList{"数据库文件 (*.mdb)", "All Files (*)"}));
    }

    // Regression: Qt's dialogs spoke English ("All Files (*)", "Folder") and cut their columns
    // ("120…KiB"). Last of the class: the translation stays installed for the process.
    void choosersSpeakChineseAndShowTheirColumnsWhole()
    {
        QVERIFY(CTQ_MainApp::InstallQtTranslations());
        TempDir dir;
        // Qt's dialog reads and writes its own settings: below the test's folder, never the user's.
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, QString::fromStdString((dir / "settings").string()));
        std::filesystem::create_directories(dir / "第一期勘察资料");
        // "1023.44 KiB" is wider than the size Qt makes room for ("128.88 GB").
        std::ofstream(dir / "PXQUIRN1.mdb") << std::string(1048000, 'x');
        // What the dialog showed: its column captions, the type of the folder, its filters, and the
        // columns whose texts did not fit.
        QStringList captions, filters, cut;
        QString folderType;
        DialogRunner inspect = [&](QDialog& d) {
            auto& dialog = dynamic_cast<QFileDialog&>(d);
            // A user's first dialog: Qt keeps the widths of the last one in its own settings
            // (here below the test's folder).
            QSettings(QSettings::UserScope, QStringLiteral("QtProject")).remove(QStringLiteral("FileDialog"));
            dialog.show();
            auto* view = dialog.findChild<QTreeView*>(QStringLiteral("treeView"));
            auto* model = view ? qobject_cast<QFileSystemModel*>(view->model()) : nullptr;
            if (!model)
                return int(QDialog::Rejected);
            const int rows = dialog.fileMode() == QFileDialog::Directory ? 1 : 2;
            // The width the texts of a column need (public only on the base class).
            const QAbstractItemView* items = view;
            auto fits = [&](int column) { return items->sizeHintForColumn(column) <= view->header()->sectionSize(column); };
            auto allFit = [&] {
                for (int column = 0; column < model->columnCount(); ++column)
                    if (!fits(column))
                        return false;
                return true;
            };
            if (!QTest::qWaitFor([&] { return model->rowCount(view->rootIndex()) >= rows && allFit(); }))
                cut << QStringLiteral("(waited in vain)");
            for (int column = 0; column < model->columnCount(); ++column) {
                captions << model->headerData(column, Qt::Horizontal).toString();
                if (!fits(column))
                    cut << captions.back();
            }
            const QModelIndex folder = model->index(QString::fromStdString((dir / "第一期勘察资料").string()), 2);
            folderType = folder.data().toString();
            filters = dialog.nameFilters();
            d.reject();
            return int(QDialog::Rejected);
        };
        IFileChooser::Request file;
        file.folder = dir.path().string();
        file.filter = "Sorvig数据库|*.mdb;*.db| 数据库文件 (*.mdb)|*.mdb| 数据库文件 (*.db)|*.db|All Files (*.*)|*.*||";
        std::string path;
        QVERIFY(!QtFileChooser(inspect).ChooseFile(file, path));
        QCOMPARE(captions, (QStringList{"名称", "体积", "类型", "修改日期"}));
        QCOMPARE(folderType, QStringLiteral("文件夹"));
        QCOMPARE(filters.last(), QStringLiteral("所有文件 (*)"));
        QVERIFY2(cut.isEmpty(), qPrintable(cut.join(", ")));

        captions.clear();
        folderType.clear();
        IFolderChooser::Request folder;
        folder.startFolder = dir.path().string();
        std::string chosen;
        QVERIFY(!QtFolderChooser(inspect).ChooseFolder(folder, chosen));
        QCOMPARE(captions, (QStringList{"名称", "体积", "类型", "修改日期"}));
        QCOMPARE(folderType, QStringLiteral("文件夹"));
        QVERIFY2(cut.isEmpty(), qPrintable(cut.join(", ")));
    }
};

QTEST_MAIN(QtChoosersTest)
#include "QtChoosers_test.moc"
