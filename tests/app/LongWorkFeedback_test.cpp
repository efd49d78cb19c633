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
#include <QListWidget>
#include <QMessageBox>
#include <QProgressBar>
#include <QTimer>
#include <QtTest>

namespace
{
// Counts the paint events of a widget.
class PaintCounter : public QObject
{
public:
    explicit PaintCounter(QWidget* widget) { widget->installEventFilter(this); }
    int paints = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            ++paints;
        return false;
    }
};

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
        PaintCounter counter(bar);
        QElapsedTimer clock;
        clock.start();
        for (int position = 1; position <= 20000; ++position)
            frame->SetProgressPos(position);
        const qint64 elapsed = clock.elapsed();
        // The first position, the last, and at most one per tenth of a second between them
        // (however long the calls took on this machine); the bar paints itself when its value
        // changes, and again with the frame.
        const qint64 allowed = 2 * (2 + elapsed / 100 + 1);
        QVERIFY2(counter.paints >= 1 && counter.paints <= allowed,
                 qPrintable(QString("%1 paints of the bar in %2 ms").arg(counter.paints).arg(elapsed)));
        QCOMPARE(bar->value(), 20000);

        // Positions past the end (the statistics count pieces of work on a range of items) show
        // the end, painted once.
        frame->SetProgressRange(0, 100);
        frame->SetProgressPos(50);
        const int paintsAtEnd = counter.paints;
        for (int position = 101; position <= 20000; ++position)
            frame->SetProgressPos(position);
        QCOMPARE(bar->value(), 100);
        QVERIFY2(counter.paints - paintsAtEnd <= 2, qPrintable(QString("%1 paints").arg(counter.paints - paintsAtEnd)));

        // Shown again, the bar moves at its first position at once.
        frame->HideProgress();
        frame->SetProgressRange(0, 10);
        frame->ShowProgress();
        frame->SetProgressPos(3);
        QCOMPARE(bar->value(), 3);
        frame->HideProgress();
        QVERIFY(!bar->isVisible());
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
