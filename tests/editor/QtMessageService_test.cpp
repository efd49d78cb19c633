// The program's message boxes on a screen of 1280 x 1024 pixels: a text of hundreds of lines (the
// import's summary of 400 unreadable samples) gives a box that stays on the screen, its first
// lines and the count in its text, the whole text in a scrolling list and its buttons in reach.

#include "editor/QtMessageService.h"
#include "support/TempDir.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QLabel>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QtTest>

#include <fstream>
#include <functional>
#include <utility>
#include <vector>

namespace
{
using Msg = IMessageService;

// Runs check on the next message box once it is shown (check answers it).
void onNextBox(QObject* owner, std::function<void(QMessageBox&)> check)
{
    auto* poll = new QTimer(owner);
    QObject::connect(poll, &QTimer::timeout, owner, [poll, check] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box || !box->isVisible())
            return;
        poll->stop();
        poll->deleteLater();
        check(*box);
    });
    poll->start(10);
}

QString linesText(int count, const QString& head)
{
    QStringList lines{head, QString()};
    for (int i = 1; i <= count; ++i)
        lines << QStringLiteral("取样表 样品QY%1：取样深度“%2米”不是数值").arg(i, 3, 10, QLatin1Char('0')).arg(i);
    return lines.join(QLatin1Char('\n'));
}
} // namespace

class QtMessageServiceTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QCOMPARE(QGuiApplication::primaryScreen()->availableGeometry().height(), 1024);
    }

    // How the box closes: Enter (the default button) or a click on a button.
    void longTextFitsTheScreenWithItsButtons_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("buttons");
        QTest::addColumn<int>("defaultButton");
        QTest::addColumn<bool>("enter");
        QTest::addColumn<int>("expected");
        const QString summary = linesText(400, QStringLiteral("导入勘察数据时，以下源数据没有导入或没有完整导入："));
        QTest::newRow("400 lines, OK clicked") << summary << int(Msg::Buttons::Ok) << int(Msg::Answer::Ok) << false
                                               << int(Msg::Answer::Ok);
        QTest::newRow("400 lines, Enter on 否") << summary << int(Msg::Buttons::YesNo) << int(Msg::Answer::No) << true
                                                << int(Msg::Answer::No);
        QTest::newRow("400 lines, 是 clicked") << summary << int(Msg::Buttons::YesNo) << int(Msg::Answer::No) << false
                                               << int(Msg::Answer::Yes);
        QTest::newRow("31 lines") << linesText(29, QStringLiteral("以下各项：")) << int(Msg::Buttons::Ok)
                                  << int(Msg::Answer::Ok) << true << int(Msg::Answer::Ok);
        // One line of 300 paths is broken into hundreds of lines.
        QString paths = QStringLiteral("以下文件没有找到:");
        for (int i = 0; i < 300; ++i)
            paths += QStringLiteral(" /home/engineer/勘察/Output/GC-%1/ResTQTJ_BG.xlsx").arg(i);
        QTest::newRow("one long line") << paths << int(Msg::Buttons::OkCancel) << int(Msg::Answer::Cancel) << true
                                       << int(Msg::Answer::Cancel);
        // One line of 400 hole codes without a blank: the box's label would wrap it into a column
        // taller than the screen.
        QString codes = QStringLiteral("以下钻孔没有参与统计：");
        for (int i = 1; i <= 400; ++i)
            codes += QStringLiteral("ZK%1%2").arg(i).arg(i < 400 ? QStringLiteral("、") : QStringLiteral("。"));
        QTest::newRow("one line without a blank") << codes << int(Msg::Buttons::Ok) << int(Msg::Answer::Ok) << true
                                                  << int(Msg::Answer::Ok);
    }
    void longTextFitsTheScreenWithItsButtons()
    {
        QFETCH(QString, text);
        QFETCH(int, buttons);
        QFETCH(int, defaultButton);
        QFETCH(bool, enter);
        QFETCH(int, expected);
        const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
        QString label, list;
        QRect box;
        QString caption;
        int listBottom = 0;
        std::vector<std::pair<QString, QRect>> buttonsAt;
        bool shownOnce = false;
        // Only looks and answers: a check that failed here would leave the box open.
        onNextBox(this, [&](QMessageBox& shown) {
            shownOnce = QTest::qWaitForWindowExposed(&shown);
            box = shown.frameGeometry();
            caption = shown.windowTitle();
            label = shown.findChild<QLabel*>(QStringLiteral("qt_msgbox_label"))->text();
            if (auto* lines = shown.findChild<QPlainTextEdit*>(QStringLiteral("MessageList"))) {
                list = lines->toPlainText();
                listBottom = lines->mapToGlobal(QPoint(0, lines->height())).y();
            }
            for (QAbstractButton* button : shown.findChild<QDialogButtonBox*>()->buttons())
                buttonsAt.emplace_back(button->text(), QRect(button->mapToGlobal(QPoint(0, 0)), button->size()));
            if (enter)
                QTest::keyClick(&shown, Qt::Key_Return);
            else
                QTest::mouseClick(shown.button(expected == int(Msg::Answer::Yes) ? QMessageBox::Yes : QMessageBox::Ok),
                                  Qt::LeftButton);
        });
        QtMessageService messages;
        const Msg::Answer answer = messages.messageBox(text.toStdString(), "提示", Msg::Buttons(buttons),
                                                       Msg::Icon::Warning, Msg::Answer(defaultButton));
        QVERIFY(shownOnce);
        QCOMPARE(int(answer), expected);
        QCOMPARE(caption, QStringLiteral("提示"));
        QVERIFY2(screen.contains(box), qPrintable(QStringLiteral("%1 x %2 at y %3").arg(box.width()).arg(box.height()).arg(box.y())));
        // Every button lies on the screen, below the list.
        QVERIFY(!buttonsAt.empty());
        for (const auto& [name, at] : buttonsAt) {
            QVERIFY2(screen.contains(at), qPrintable(QStringLiteral("%1 at y %2").arg(name).arg(at.y())));
            QVERIFY(at.top() >= listBottom);
        }
        // The whole text in the list (broken where it was too wide), its first lines and the count in
        // the box's own text.
        QCOMPARE(QString(list).remove(QRegularExpression(QStringLiteral("\\s"))),
                 QString(text).remove(QRegularExpression(QStringLiteral("\\s"))));
        const QStringList all = list.split(QLatin1Char('\n'));
        QVERIFY(all.size() > QtMessageService::kMaxBoxLines);
        QCOMPARE(label, QtMessageService::HeadText(all, QtMessageService::kHeadLines));
        QVERIFY2(label.endsWith(QStringLiteral("……（全文共%1行，见下方列表）").arg(all.size())), qPrintable(label));
        QVERIFY(label.startsWith(all.front()));
    }

    // A text that fits shows whole, without a list, as it always did.
    void shortTextShowsWholeWithoutAList()
    {
        const QString text = linesText(20, QStringLiteral("以下各项："));
        QString label;
        bool list = true;
        onNextBox(this, [&](QMessageBox& shown) {
            label = shown.findChild<QLabel*>(QStringLiteral("qt_msgbox_label"))->text();
            list = shown.findChild<QPlainTextEdit*>(QStringLiteral("MessageList")) != nullptr;
            QTest::keyClick(&shown, Qt::Key_Return);
        });
        QtMessageService service;
        IMessageService& messages = service;
        QCOMPARE(messages.messageBox(text.toStdString(), "信息"), Msg::Answer::Ok);
        QVERIFY(!list);
        QCOMPARE(label, text);
    }
};

int main(int argc, char* argv[])
{
    // The offscreen screen as large as the users' smaller ones: 1280 x 1024.
    TempDir dir;
    const std::filesystem::path config = dir / "screen.json";
    std::ofstream(config) << R"({"screens": [{"name": "screen", "x": 0, "y": 0, "width": 1280, "height": 1024,
                                 "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})";
    qputenv("QT_QPA_PLATFORM", QByteArray("offscreen:configfile=") + config.string().c_str());
    QApplication application(argc, argv);
    QtMessageServiceTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "QtMessageService_test.moc"
