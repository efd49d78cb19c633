#pragma once
// The two-column property list of the batch-edit dialog: each row pairs a name with a value, a
// divider the user can drag separates the two columns, and the value of the selected row is
// edited in place by the row's type: a drop-down list (type 0), a free text field (1), an
// editable list (6), or a "..." button (every other type) that opens the colour (2), font (3) or
// file (4) chooser. Rows are 20 pixels high; the divider starts at half the width.
//
// A choice taken from a type-0 list stores only its first blank-separated piece, so a coded
// entry "1  <TAB>垂直孔" stores "1". The list also keeps, under each row's name, the value last
// chosen from a drop-down list or typed into an editable list (GetValueMap).

#include <QListWidget>
#include <QMap>

class CAutoWidthComboBox;
class QComboBox;
class QLineEdit;
class QPushButton;

// One row's data. The code that adds a row owns its item; the list only points to it.
struct CNameValueItem
{
    enum Type { ChooseFromList = 0, FreeText = 1, Colour = 2, Font = 3, File = 4, EditableList = 6 };

    QString m_strName;
    QString m_strValue;
    int m_nItemType = ChooseFromList;
    // The choices of a list, each followed by "|" ("不修改|1|2|").
    QString m_strChoices;
};

class CNameValueListBox : public QListWidget
{
    Q_OBJECT

public:
    // Row height in pixels.
    static constexpr int kRowHeight = 20;
    // How near (pixels) the divider a press starts a drag, and how far inside the window it stays.
    static constexpr int kDividerGrip = 5;
    static constexpr int kDividerMargin = 10;

    explicit CNameValueListBox(QWidget* parent = nullptr);
    ~CNameValueListBox() override;

    // Adds a row of plain text (no item) and returns its index.
    int AddString(const QString& text);
    // Adds a row for item (not owned) and returns its index.
    int AddItem(CNameValueItem* item);
    // The item of a row (null for a plain row or an index outside the list).
    CNameValueItem* GetItem(int row) const;
    // Name to value, for every value chosen from a drop-down list or typed into an editable list.
    const QMap<QString, QString>& GetValueMap() const { return m_values; }

    // Divider position in pixels from the left (0 until the list is first shown or laid out).
    int GetDivider() const { return m_nDivider; }
    // Moves the divider, held kDividerMargin pixels inside the list.
    void SetDivider(int x);
    // The editor shown over the selected row's value (null when none is shown).
    QWidget* CurrentEditor() const;

    // The choices of a choices string: the pieces that end in "|" ("a|b|c" gives a and b).
    static QStringList SplitChoices(const QString& choices);
    // The colour of a value written "RGB(r,g,b)"; black when the value has no "RGB".
    static QColor ParseRgb(const QString& value);
    static QString FormatRgb(const QColor& colour);
    // x held kDividerMargin pixels inside a list width pixels wide.
    static int ClampDivider(int x, int width);

signals:
    // The value of a row changed through its editor.
    void valueChanged(int row);

protected:
    // The choosers of the "..." button; true when the user chose (a test replaces them).
    virtual bool ChooseColour(QColor& colour);
    virtual bool ChooseFont(QString& face);
    virtual bool ChooseFile(QString& path);

    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    class RowDelegate;

    void OnSelChange(int row);
    QRect EditRect(int row) const;
    void HideEditors();
    void SetValue(const QString& value, bool intoMap);
    void OnButtonClicked();

    QString m_strCurrentName;
    QMap<QString, QString> m_values;
    CAutoWidthComboBox* m_list = nullptr;
    CAutoWidthComboBox* m_editableList = nullptr;
    QLineEdit* m_edit = nullptr;
    QPushButton* m_button = nullptr;
    int m_nEditRow = -1;
    int m_nDivider = 0;
    bool m_bDragging = false;
    int m_nDragX = 0;
    bool m_bFilling = false;
};
