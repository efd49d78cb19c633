#include "app/CChildFrame.h"

#include "app/AppGlobals.h"
#include "app/CTQ_MainDoc.h"
#include "db/ProjectCatalogueLists.h"
#include "db/TableNameMap.h"
#include "editor/CTQ_MainView.h"
#include "platform/IMessageService.h"
#include "platform/IniFile.h"

#include <QCloseEvent>
#include <QResizeEvent>

#include <cstdlib>

namespace
{
// Below this a stored size is taken as a minimised window's and the default is used instead.
constexpr int kSmallestStoredSize = 100;
}

CChildFrame::CChildFrame(std::unique_ptr<CTQ_MainDoc> document, QWidget* parent)
    : QMdiSubWindow(parent), m_document(std::move(document))
{
    setAttribute(Qt::WA_DeleteOnClose);
    if (m_document)
        setWindowTitle(QString::fromStdString(m_document->GetTitle()));
}

CChildFrame::~CChildFrame()
{
    DestroyWindow();
}

void CChildFrame::PreCreateWindow()
{
    int cx = std::atoi(IniFile::GetPrivateProfileString("TQ_CHILDSIZE", "CX", "790", "QUIRN.INI").c_str());
    int cy = std::atoi(IniFile::GetPrivateProfileString("TQ_CHILDSIZE", "CY", "689", "QUIRN.INI").c_str());
    // Mend: a size stored while the window was minimised would open every later window as a sliver.
    if (cx < kSmallestStoredSize)
        cx = 790;
    if (cy < kSmallestStoredSize)
        cy = 689;
    resize(cx, cy);
    m_bCreated = true;
}

void CChildFrame::SetView(CTQ_MainView* view)
{
    m_view = view;
    setWidget(view);
}

void CChildFrame::OnTableInfo()
{
    m_bShowTableInfo = m_bShowTableInfo ? 0 : 1;
    if (m_view)
        m_view->SetShowTableInfo(m_bShowTableInfo != 0);
}

void CChildFrame::OnLookupInfo()
{
    m_bShowLookupInfo = m_bShowLookupInfo ? 0 : 1;
    if (m_view)
        m_view->SetShowLookupInfo(m_bShowLookupInfo != 0);
}

void CChildFrame::OnActivateFrame()
{
    if (m_document)
        g_CurrentTableTitle = m_document->GetTitle();
    if (!m_view)
        return;
    // Mend: activation commits nothing. What was typed here was stored when the window was left;
    // an edit still here was refused then and waits for the user, whom the old commit told again
    // and then dropped the edit.
    // The active window's table, kept for whoever looks.
    if (const std::string& table = m_view->GetTableRequest().tableName; !table.empty())
        g_CurrentTableName = table;
    // Rows its table changed to while it was in edit are shown once it is not.
    m_view->ReadStaleRows();
}

bool CChildFrame::OnDeactivateFrame()
{
    return !m_view || m_view->CanLeaveTable();
}

void CChildFrame::StoreSize(int cx, int cy)
{
    Status written = IniFile::WritePrivateProfileString("TQ_CHILDSIZE", "CX", std::to_string(cx), "QUIRN.INI");
    if (written.ok())
        written = IniFile::WritePrivateProfileString("TQ_CHILDSIZE", "CY", std::to_string(cy), "QUIRN.INI");
    // Mend: a size that cannot be stored is reported (once per window) instead of lost silently.
    if (!written.ok() && m_messages && !m_bSizeErrorShown) {
        m_bSizeErrorShown = true;
        m_messages->messageBox("表格窗口的大小无法保存到QUIRN.INI。\n" + written.message(), "警告",
                               IMessageService::Buttons::Ok, IMessageService::Icon::Warning);
    }
}

void CChildFrame::resizeEvent(QResizeEvent* event)
{
    QMdiSubWindow::resizeEvent(event);
    // Mend: a minimised window's size is not stored (see PreCreateWindow).
    if (m_bCreated && !isMinimized() && event->size().width() >= kSmallestStoredSize &&
        event->size().height() >= kSmallestStoredSize)
        StoreSize(event->size().width(), event->size().height());
}

void CChildFrame::closeEvent(QCloseEvent* event)
{
    // The window stays while its view holds a value it refused.
    if (m_view && !m_view->CanLeaveTable()) {
        event->ignore();
        return;
    }
    if (m_view)
        m_view->CloseTable();
    if (!isMinimized() && width() >= kSmallestStoredSize && height() >= kSmallestStoredSize)
        StoreSize(width(), height());
    DestroyWindow();
    QMdiSubWindow::closeEvent(event);
}

void CChildFrame::DestroyWindow()
{
    if (m_bDestroyed)
        return;
    m_bDestroyed = true;
    if (m_document)
        if (int* flag = TableOpenFlag(m_document->Table().commandId))
            *flag = 0;
    if (g_bCountOpenTables == 1 && g_nOpenTableCount > 0)
        --g_nOpenTableCount;
}
