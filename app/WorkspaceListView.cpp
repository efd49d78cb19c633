/*
 * Shows table titles in one of four looks and turns double clicks, Enter and context-menu requests
 * into calls that a derived tab answers. The constructor stacks the caption header on the list,
 * filters the events of both the list and its viewport, then applies the shared style. Each menu
 * request builds a fresh menu, whose commands run later through the event queue, those other than
 * the style commands only if the main frame lets the tables be left.
 */
#include "app/WorkspaceListView.h"

#include "app/CMainFrame.h"
#include "platform/AsciiText.h"
#include "res/AppIcons.h"

#include <QContextMenuEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QListWidget>
#include <QMenu>
#include <QMouseEvent>
#include <QStandardItemModel>
#include <QVBoxLayout>

#include <algorithm>

WorkspaceListView::WorkspaceListView(const QString& caption, int columnWidth, Style& style, QWidget* parent)
    : QWidget(parent), m_style(style)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    // The report style's column caption: a header over a model with that one column.
    m_headerModel = new QStandardItemModel(0, 1, this);
    m_headerModel->setHorizontalHeaderLabels({caption});
    m_header = new QHeaderView(Qt::Horizontal, this);
    m_header->setModel(m_headerModel);
    m_header->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_header->resizeSection(0, columnWidth);
    m_header->setStretchLastSection(false);
    // One line of caption high: a header without a view of its own would take any height.
    m_header->setFixedHeight(m_header->fontMetrics().height() + 10);
    layout->addWidget(m_header);

    m_list = new QListWidget(this);
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_list->setMovement(QListView::Static);
    m_list->setResizeMode(QListView::Adjust);
    // Both need the filter: key presses arrive at the list itself, mouse presses at its viewport.
    m_list->installEventFilter(this);
    m_list->viewport()->installEventFilter(this);
    connect(m_list, &QListWidget::itemDoubleClicked, this, [this] { OnDoubleClick(); });
    layout->addWidget(m_list, 1);

    // The style may have been changed by an earlier view that shares the value, so the list starts
    // from that one and not from a fixed default.
    SetStyle(m_style);
}

WorkspaceListView::~WorkspaceListView() = default;

void WorkspaceListView::SetRows(const std::vector<std::pair<std::string, QString>>& rows)
{
    m_list->clear();
    for (const auto& [title, image] : rows) {
        auto* item = new QListWidgetItem(AppIcons::Get(image), "  " + QString::fromStdString(title), m_list);
        // The icon does not give back the resource name it came from, so the row keeps the name as
        // data.
        item->setData(Qt::UserRole, image);
    }
}

void WorkspaceListView::SetStyle(Style style)
{
    // Written through the reference, so views sharing the value see it too; one already on screen
    // keeps its look until its own SetStyle runs.
    m_style = style;
    const bool icons = style == Style::Icon;
    m_list->setViewMode(icons ? QListView::IconMode : QListView::ListMode);
    m_list->setIconSize(icons ? QSize(32, 32) : QSize(18, 18));
    switch (style) {
    case Style::Icon:
        m_list->setFlow(QListView::LeftToRight);
        m_list->setWrapping(true);
        m_list->setGridSize(QSize(96, 72));
        m_list->setWordWrap(true);
        break;
    case Style::SmallIcon:
        m_list->setFlow(QListView::LeftToRight);
        m_list->setWrapping(true);
        // An invalid size switches off the fixed grid that the large icons set; otherwise their 96
        // x 72 cells would remain.
        m_list->setGridSize(QSize());
        break;
    case Style::List:
        m_list->setFlow(QListView::TopToBottom);
        m_list->setWrapping(true);
        m_list->setGridSize(QSize());
        break;
    case Style::Report:
        m_list->setFlow(QListView::TopToBottom);
        m_list->setWrapping(false);
        m_list->setGridSize(QSize());
        break;
    }
    m_header->setVisible(style == Style::Report);
}

std::string WorkspaceListView::GetSelectedTitle() const
{
    const QList<QListWidgetItem*> selected = m_list->selectedItems();
    if (selected.isEmpty())
        return {};
    QString text = selected.front()->text();
    const QString marker = QStringLiteral("●:");
    // For the row "  ●:ABC" the marker is found at 2 and is 2 long, so the text from 4 on, "ABC",
    // is kept. Without a marker the whole text stays and only the trim removes the two leading
    // spaces.
    if (const qsizetype at = text.indexOf(marker); at >= 0)
        text = text.mid(at + marker.size());
    return std::string(AsciiText::trim(text.toStdString()));
}

QMenu* WorkspaceListView::CreateContextMenu()
{
    auto* menu = new QMenu(this);
    menu->setToolTipsVisible(true);
    QMenu* styles = menu->addMenu("显示方式(&F)");
    const std::vector<int> ids = StyleCommandIds();
    const std::pair<const char*, Style> entries[] = {
        {"大图标(&L)", Style::Icon},
        {"小图标(&S)", Style::SmallIcon},
        {"列表(&T)", Style::List},
        {"详细(&D)", Style::Report},
    };
    // Ids and entries pair by position, so StyleCommandIds must keep this order; if it returns
    // fewer ids, the styles left over get no entry.
    for (std::size_t i = 0; i < std::size(entries) && i < ids.size(); ++i) {
        const Style style = entries[i].second;
        QAction* action = AddCommand(*styles, entries[i].first, ids[i], [this, style] { SetStyle(style); });
        action->setCheckable(true);
        action->setChecked(m_style == style);
    }
    menu->addSeparator();
    AddCommands(*menu);
    return menu;
}

QAction* WorkspaceListView::AddCommand(QMenu& menu, const QString& text, int id, std::function<void()> command)
{
    QAction* action = menu.addAction(text);
    action->setData(id);
    const std::vector<int> styles = StyleCommandIds();
    // Changing the look touches no table, so the style commands skip the question to the main
    // frame.
    const bool showsOnly = std::find(styles.begin(), styles.end(), id) != styles.end();
    // Queued to this view, not to the menu: the call still comes when the menu is gone. A command
    // on the tables first stores what was typed in the table windows, as the main menu's do.
    connect(
        action, &QAction::triggered, this,
        [this, showsOnly, command = std::move(command)] {
            // The nearest CMainFrame above this view decides, and its refusal drops the command.
            // Without such a frame the command runs unasked.
            for (QWidget* w = parentWidget(); w && !showsOnly; w = w->parentWidget()) {
                if (auto* frame = qobject_cast<CMainFrame*>(w)) {
                    if (!frame->CanLeaveTables())
                        return;
                    break;
                }
            }
            command();
        },
        Qt::QueuedConnection);
    return action;
}

void WorkspaceListView::ShowContextMenu(const QPoint& globalPos)
{
    QMenu* menu = CreateContextMenu();
    // popup returns at once, so the menu has to live on the heap and delete itself on closing;
    // otherwise each request would leave one more behind until this view is destroyed.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(globalPos);
}

bool WorkspaceListView::eventFilter(QObject* watched, QEvent* event)
{
    // Only noted, not consumed: the press still reaches the list, which selects the row.
    if (watched == m_list->viewport() && event->type() == QEvent::MouseButtonPress)
        m_bClicked = true;
    // Enter on a row opens it as a double click does.
    if (watched == m_list && event->type() == QEvent::KeyPress && !m_list->selectedItems().isEmpty()) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            OnDoubleClick();
            // Consumed, so that the list does not handle the same key again.
            return true;
        }
    }
    if ((watched == m_list || watched == m_list->viewport()) && event->type() == QEvent::ContextMenu) {
        auto* menuEvent = static_cast<QContextMenuEvent*>(event);
        // From the keyboard the menu opens just inside the list's top-left corner.
        const QPoint at = menuEvent->reason() == QContextMenuEvent::Keyboard
                              ? m_list->viewport()->mapToGlobal(QPoint(5, 5))
                              : menuEvent->globalPos();
        ShowContextMenu(at);
        return true;
    }
    return QWidget::eventFilter(watched, event);
}
