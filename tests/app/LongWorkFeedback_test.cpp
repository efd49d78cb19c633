// What the user sees while long work runs: the progress bar moves as often as a person can see it
// move (each position used to repaint the main window, so a large project's statistics spent
// minutes painting), the wait cursor shows while a workbook or the fee report is made, and a
// message box in the middle of such work takes its answer with the usual pointer.

#include "RunningProgram.h"

#include "app/CMakeTableDialog.h"
#include "app/CSumView.h"
#include "app/CommandIds.h"
#include "editor/QtMessageService.h"

#include <QAbstractButton>
#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QListWidget>
#include <QMessageBox>
#include <QProgressBar>
#include <QTimer>
#include <QtTest>

namespace
{
// What the progress bar shows the user: its paints, with the value each painted, and how often it
// was shown and hidden.
class BarWatcher : public QObject
{
public:
    explicit BarWatcher(QProgressBar* bar) : m_bar(bar) { bar->installEventFilter(this); }
    int paints = 0;
    int paintedValue = -1;
    int shows = 0;
    int hides = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint) {
            ++paints;
            paintedValue = m_bar->value();
        } else if (event->type() == QEvent::Show) {
            ++shows;
        } else if (event->type() == QEvent::Hide) {
            ++hides;
        }
        return false;
    }

private:
    QProgressBar* m_bar;
};

// Paints as often as a person can see the bar move over `elapsed` ms: one per tenth of a second,
// and one more when the work returns to the event loop.
bool paintsAsOftenAsSeen(int paints, qint64 elapsed)
{
    return paints <= 1 + elapsed / 100 + 1;
}

// The shape of the application's override cursor, or -1 when none is set.
int overrideShape()
{
    const QCursor* cursor = QApplication::overrideCursor();
    return cursor ? int(cursor->shape()) : -1;
}
} // namespace

class LongWorkFeedbackTest : public QObject
{
    Q_OBJECT

private slots:
    void progressPositionsRepaintOnlyAsOftenAsTheBarCanBeSeenToMove()
    {
        RunningProgram program;
        QVERIFY(program.started());
        CMainFrame* frame = program.frame();
        QProgressBar* bar = frame->ProgressBar();
        frame->SetProgressText("正在统计全部钻孔单孔数据...");
        frame->SetProgressRange(0, 20000);
        frame->LayoutProgressBar();
        frame->ShowProgress();
        QVERIFY(bar->isVisible());
        BarWatcher watcher(bar);
        QElapsedTimer clock;
        clock.start();
        for (int position = 1; position <= 20000; ++position)
            frame->SetProgressPos(position);
        const qint64 elapsed = clock.elapsed();
        QVERIFY2(paintsAsOftenAsSeen(watcher.paints, elapsed),
                 qPrintable(QString("%1 paints of the bar in %2 ms").arg(watcher.paints).arg(elapsed)));
        QCOMPARE(bar->value(), 20000);
        // What the work left unpainted is painted once it returns to the event loop.
        QTRY_COMPARE(watcher.paintedValue, 20000);

        // Positions past the end (the statistics count pieces of work on a range of items) show
        // the end.
        frame->SetProgressRange(0, 100);
        frame->SetProgressPos(50);
        for (int position = 101; position <= 20000; ++position)
            frame->SetProgressPos(position);
        QCOMPARE(bar->value(), 100);
        QTRY_COMPARE(watcher.paintedValue, 100);

        // Shown again, the bar takes its first position at once; hidden at the end of the work,
        // it is gone once the window is painted again.
        frame->HideProgress();
        frame->SetProgressRange(0, 10);
        frame->ShowProgress();
        frame->SetProgressPos(3);
        QCOMPARE(bar->value(), 3);
        frame->HideProgress();
        QTRY_VERIFY(!bar->isVisible());
        QVERIFY(!frame->ProgressTextLabel()->isVisible());
    }

    // Work of many short passes (the statistics run two per table, some of a few items) shows,
    // fills and hides the bar once per pass; the bar is painted as often as a person can see it,
    // not at every pass's show, first position and end, and stays on screen between the passes.
    void shortPassesPaintTheBarOnlyAsOftenAsItCanBeSeen()
    {
        RunningProgram program;
        QVERIFY(program.started());
        CMainFrame* frame = program.frame();
        QProgressBar* bar = frame->ProgressBar();
        BarWatcher watcher(bar);
        QElapsedTimer clock;
        clock.start();
        const int passes = 200;
        for (int pass = 1; pass <= passes; ++pass) {
            frame->SetProgressText(pass % 2 ? "正在统计全部钻孔单孔数据..." : "正在统计钻孔单孔数据(仅新钻孔)...");
            frame->SetProgressRange(0, 5);
            frame->LayoutProgressBar();
            frame->ShowProgress();
            for (int position = 1; position <= 5; ++position)
                frame->SetProgressPos(position);
            frame->HideProgress();
        }
        const qint64 elapsed = clock.elapsed();
        QVERIFY2(paintsAsOftenAsSeen(watcher.paints, elapsed),
                 qPrintable(QString("%1 paints of the bar in %2 ms, %3 passes").arg(watcher.paints).arg(elapsed).arg(passes)));
        QCOMPARE(watcher.shows, 1);
        QCOMPARE(watcher.hides, 0);
        QCOMPARE(frame->ProgressTextLabel()->text(), QString("正在统计钻孔单孔数据(仅新钻孔)..."));
        QTRY_VERIFY(!bar->isVisible());
        QVERIFY(!frame->ProgressTextLabel()->isVisible());
        QCOMPARE(watcher.hides, 1);
        QCOMPARE(watcher.paintedValue, 5);
    }

    void aWorkbookAndTheFeeReportAreMadeUnderTheWaitCursor()
    {
        RunningProgram program;
        QVERIFY(program.openStatisticsProject());
        QVERIFY(program.installReports());
        // The boxes come at the end of the work ("现在打开吗?"), when the work is still under way.
        std::vector<int> cursors;
        program.messages->whileShown = [&] { cursors.push_back(overrideShape()); };

        program.dialogs.push(ScriptedDialogs::Accept<CMakeTableDialog>());
        program.messages->script({IMessageService::Answer::No});
        CSumView* view = program.frame()->SumView();
        view->List()->setCurrentRow(1);
        view->OnMakeTable();
        QCOMPARE(program.messages->texts().size(), std::size_t(1));
        QVERIFY2(program.messages->texts()[0].find("文件名: ") != std::string::npos, program.messages->texts()[0].c_str());
        QCOMPARE(cursors, std::vector<int>{int(Qt::WaitCursor)});
        QCOMPARE(overrideShape(), -1);

        cursors.clear();
        program.messages->clear();
        // Made at 100 % where the project's grade has no technical ratio; not opened.
        program.messages->script({IMessageService::Answer::Yes, IMessageService::Answer::No});
        program.frame()->RunCommand(CommandId::FeeReport);
        QCOMPARE(cursors, std::vector<int>(cursors.size(), int(Qt::WaitCursor)));
        QVERIFY2(program.messages->texts().back().find("文件名: ") != std::string::npos,
                 program.messages->texts().back().c_str());
        QCOMPARE(overrideShape(), -1);
    }

    void aMessageBoxDuringLongWorkShowsTheUsualPointer()
    {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        int during = -2;
        QTimer::singleShot(0, [&] {
            during = overrideShape();
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget()))
                box->button(QMessageBox::Ok)->click();
        });
        QtMessageService messages;
        const auto answer = messages.messageBox("没有生成Excel文件!", "警告", IMessageService::Buttons::Ok,
                                                IMessageService::Icon::Warning, IMessageService::Answer::Ok);
        QCOMPARE(answer, IMessageService::Answer::Ok);
        QCOMPARE(during, int(Qt::ArrowCursor));
        QCOMPARE(overrideShape(), int(Qt::WaitCursor));
        QApplication::restoreOverrideCursor();
        QCOMPARE(overrideShape(), -1);
    }
};

QTEST_MAIN(LongWorkFeedbackTest)
#include "LongWorkFeedback_test.moc"
