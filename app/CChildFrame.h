#pragma once
// CChildFrame: one table window inside the main frame. It owns the window's document and hosts
// the table editor's view; it opens at the size last stored in QUIRN.INI [TQ_CHILDSIZE] (CX, CY),
// stores its size whenever it changes, and when it goes away clears its table's open flag and
// counts itself out of the open windows.
//
// The "表信息" and "选择信息" commands of the main menu toggle the view's info and coded-value panes.

#include <QMdiSubWindow>

#include <memory>

class CTQ_MainDoc;
class CTQ_MainView;
class IMessageService;

class CChildFrame : public QMdiSubWindow
{
    Q_OBJECT

public:
    explicit CChildFrame(std::unique_ptr<CTQ_MainDoc> document, QWidget* parent = nullptr);
    ~CChildFrame() override;

    // Sizes the window from QUIRN.INI (defaults 790 by 689).
    void PreCreateWindow();
    // Hosts the view (the frame takes it as its widget).
    void SetView(CTQ_MainView* view);
    // Where a size that cannot be stored is reported, once per window (not owned; null shows nothing).
    void SetMessageService(IMessageService* messages) { m_messages = messages; }

    CTQ_MainDoc* Document() const { return m_document.get(); }
    CTQ_MainView* View() const { return m_view; }

    bool ShowLookupInfo() const { return m_bShowLookupInfo != 0; }
    bool ShowTableInfo() const { return m_bShowTableInfo != 0; }
    // Toggle the flag and hand it to the view.
    void OnTableInfo();
    void OnLookupInfo();
    // The window became the active table window.
    void OnActivateFrame();
    // Another table window is becoming active: what was typed here is stored first. False when
    // the view refused it (CTQ_MainView::CanLeaveTable): this window must stay the active one.
    bool OnDeactivateFrame();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    // The frame's part of the window's destruction: the open flag and the count of open windows.
    void DestroyWindow();
    void StoreSize(int cx, int cy);

    std::unique_ptr<CTQ_MainDoc> m_document;
    CTQ_MainView* m_view = nullptr;
    int m_bShowLookupInfo = 1;
    int m_bShowTableInfo = 1;
    bool m_bDestroyed = false;
    bool m_bCreated = false;
    IMessageService* m_messages = nullptr;
    // Set once a failed size write was reported: a resize writes many times.
    bool m_bSizeErrorShown = false;
};
