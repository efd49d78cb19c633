/*
 * Presents a recordset's rows to a Qt grid and holds the one row being edited apart from them
 * until it is written. Cell reads go through value(), which lays the pending values over the
 * stored ones, so an edit shows at once while the database still has the old row. A user's text
 * passes conversion and the value list check in setData, is collected by setValue, and reaches the
 * recordset in commitPendingEdit; a refused write leaves the edit pending. Value lists turn stored
 * codes into wording for display only. Row counts must change strictly between Qt's begin and end
 * calls, which is why the pending and announced counts are set at exact points.
 */
#include "editor/RecordsetTableModel.h"

#include "db/CADORecordset.h"
#include "db/CodedValueLists.h"
#include "db/RecordsetData.h"
#include "platform/NumberFormat.h"

#include <QSet>

#include <cmath>
#include <limits>

namespace
{
// Booleans count as integers here, so convertText accepts them as whole numbers and stores them as
// int64_t.
bool isIntegerType(int16_t type)
{
    return type == adSmallInt || type == adInteger || type == adBoolean || type == adUnsignedTinyInt;
}

bool isRealType(int16_t type)
{
    return type == adSingle || type == adDouble || type == adCurrency || type == adNumeric;
}

// Blobs show as an empty cell rather than as their bytes. The result also serves as the lookup key
// into the display maps, so its text has to match the value part of a list entry.
QString cellText(const DbValue& value)
{
    if (value.type() == DbValue::Type::Blob)
        return QString();
    return QString::fromStdString(value.toText());
}
} // namespace

RecordsetTableModel::RecordsetTableModel(QObject* parent) : QAbstractTableModel(parent) {}

RecordsetTableModel::~RecordsetTableModel() = default;

void RecordsetTableModel::setRecordset(CADORecordset* recordset)
{
    beginResetModel();
    // A pending edit is dropped here, not written; a caller that wants it kept commits before
    // switching the recordset. The value lists are keyed by column number and survive the switch
    // until clearValueLists.
    clearPending();
    m_recordset = recordset;
    m_data = recordset ? recordset->GetRecordset() : nullptr;
    m_captions.clear();
    if (m_data) {
        m_captions.reserve(m_data->columns.size());
        for (const RecordsetColumn& column : m_data->columns)
            m_captions.push_back(QString::fromStdString(column.name));
    }
    // Looked up last because findField needs both m_recordset and m_data of the new recordset; it
    // gives -1, which matches no column, when either is null.
    m_amountColumn = findField("JinE");
    endResetModel();
}

int RecordsetTableModel::storedRowCount() const
{
    return m_data ? int(m_data->rowCount()) : 0;
}

int RecordsetTableModel::rowCount(const QModelIndex& parent) const
{
    if (parent.isValid())
        return 0;
    // Set only while removeRows deletes a stored row: the recordset has already lost the row, but
    // Qt must still see the old count until beginRemoveRows has run.
    if (m_announcedRowCount >= 0)
        return m_announcedRowCount;
    return storedRowCount() + (m_pendingNew ? 1 : 0);
}

int RecordsetTableModel::columnCount(const QModelIndex& parent) const
{
    if (parent.isValid() || !m_data)
        return 0;
    return int(m_data->columns.size());
}

// Out-of-range positions give a default DbValue instead of failing. The pending new row relies on
// this: its index equals storedRowCount(), so its cells without a pending value read as empty.
DbValue RecordsetTableModel::storedValue(int row, int column) const
{
    if (!m_data || column < 0 || column >= int(m_data->columns.size()) || row < 0 || row >= storedRowCount())
        return DbValue();
    return m_data->value(row, column);
}

// Only columns that were set since the edit began come from the pending values; the others fall
// through to the stored row.
DbValue RecordsetTableModel::value(int row, int column) const
{
    if (row == m_pendingRow) {
        auto it = m_pendingValues.find(column);
        if (it != m_pendingValues.end())
            return it->second;
    }
    return storedValue(row, column);
}

std::vector<DbValue> RecordsetTableModel::rowValues(int row) const
{
    std::vector<DbValue> values;
    for (int c = 0; c < columnCount(); ++c)
        values.push_back(value(row, c));
    return values;
}

QVariant RecordsetTableModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || !m_data)
        return QVariant();
    switch (role) {
    case Qt::DisplayRole: {
        const DbValue cell = value(index.row(), index.column());
        // The amount column is shown with two decimals, so 12.5 reads 12.50, and this comes before
        // any value list. EditRole still gives the unrounded text, so opening an editor does not
        // lose digits.
        if (index.column() == m_amountColumn &&
            (cell.type() == DbValue::Type::Real || cell.type() == DbValue::Type::Integer))
            return QString::fromStdString(NumberFormat::Fixed(cell.toDouble(), 2));
        const QString text = cellText(cell);
        auto list = m_valueLists.find(index.column());
        if (list != m_valueLists.end()) {
            // The map is chosen per row, since one code can mean different things for different
            // kinds. A code without an entry, or with an ambiguous one, is shown as it is stored.
            const DisplayMap& display = displayMapFor(list->second, index.row());
            auto shown = display.constFind(text);
            if (shown != display.constEnd())
                return shown.value();
        }
        return text;
    }
    case Qt::EditRole:
        return cellText(value(index.row(), index.column()));
    case ValueListRole: {
        auto list = m_valueLists.find(index.column());
        return list != m_valueLists.end() && list->second.offers ? list->second.entries : QStringList();
    }
    case RowIdRole:
        // The pending new row has no rowid yet and answers 0.
        if (index.row() < storedRowCount())
            return qlonglong(m_data->rowid(index.row()));
        return qlonglong(0);
    case FieldNameRole:
        return QString::fromStdString(fieldName(index.column()));
    default:
        return QVariant();
    }
}

QVariant RecordsetTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal) {
        if (section < 0 || section >= int(m_captions.size()))
            return QVariant();
        if (role == Qt::DisplayRole)
            return m_captions[size_t(section)];
        if (role == FieldNameRole)
            return QString::fromStdString(fieldName(section));
        if (role == Qt::TextAlignmentRole)
            return int(Qt::AlignCenter);
        return QVariant();
    }
    // The vertical header marks the unsaved new row with a star; commitPendingEdit signals this
    // header so that the star goes once the row is stored.
    if (role == Qt::DisplayRole)
        return isNewRow(section) ? QStringLiteral("*") : QVariant();
    return QVariant();
}

bool RecordsetTableModel::setHeaderData(int section, Qt::Orientation orientation, const QVariant& value, int role)
{
    if (orientation != Qt::Horizontal || section < 0 || section >= int(m_captions.size()) ||
        (role != Qt::DisplayRole && role != Qt::EditRole))
        return false;
    // Only the caption changes. FieldNameRole and fieldName() keep giving the recordset's own
    // name, so lookups by field do not depend on what the header shows.
    m_captions[size_t(section)] = value.toString();
    emit headerDataChanged(orientation, section, section);
    return true;
}

Qt::ItemFlags RecordsetTableModel::flags(const QModelIndex& index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    Qt::ItemFlags f = Qt::ItemIsSelectable | Qt::ItemIsEnabled;
    // Editing needs a table to write back to and a column that comes from a field of a table: a
    // result without updateTable is read-only as a whole, a column without originName by itself.
    if (m_data && !m_data->updateTable.empty() && !m_readOnly) {
        const RecordsetColumn& column = m_data->columns[size_t(index.column())];
        if (!column.originName.empty())
            f |= Qt::ItemIsEditable;
    }
    return f;
}

std::string RecordsetTableModel::fieldName(int column) const
{
    if (!m_data || column < 0 || column >= int(m_data->columns.size()))
        return {};
    return m_data->columns[size_t(column)].name;
}

int RecordsetTableModel::findField(const std::string& field) const
{
    return m_recordset && m_data ? m_recordset->FindField(field) : -1;
}

std::string RecordsetTableModel::tableName() const
{
    return m_data ? m_data->updateTable : std::string();
}

// Used in messages to the user, falling back to the field name when the caption is blank. The
// column must be a valid index, as m_captions is read without a range check.
QString RecordsetTableModel::columnCaption(int column) const
{
    return m_captions[size_t(column)].isEmpty() ? QString::fromStdString(fieldName(column)) : m_captions[size_t(column)];
}

bool RecordsetTableModel::convertText(int column, const QString& text, DbValue& out, QString& message) const
{
    const QString trimmed = text.trimmed();
    const int16_t type = m_data->columns[size_t(column)].adoType;
    const QString caption = columnCaption(column);
    // Blank input becomes NULL in a numeric column even if it holds spaces. In a text column only
    // a truly empty string does; spaces alone are kept as text, and other text is stored
    // untrimmed.
    if (trimmed.isEmpty() && (isIntegerType(type) || isRealType(type) || text.isEmpty())) {
        out = DbValue();
        return true;
    }
    if (isIntegerType(type) || isRealType(type)) {
        double number = 0;
        if (!NumberFormat::Parse(trimmed.toStdString(), number)) {
            message = QStringLiteral("“%1”的数据必须是数值。").arg(caption);
            return false;
        }
        if (!isIntegerType(type)) {
            out = DbValue(number);
            return true;
        }
        // The lower bound is one further from zero than the upper: for adSmallInt the limit is
        // 32767, so -32768 passes and 32768 is refused. The other integer types use the 32-bit
        // range. The floor comparison refuses 3.5 and also NaN, so the cast below only sees whole
        // numbers within range.
        const double limit = type == adSmallInt ? std::numeric_limits<int16_t>::max() : std::numeric_limits<int32_t>::max();
        if (number != std::floor(number) || number > limit || number < -limit - 1) {
            message = QStringLiteral("“%1”的数据必须是整数，并且不超出范围。").arg(caption);
            return false;
        }
        out = DbValue(int64_t(number));
        return true;
    }
    // A text longer than its column's declared width is refused here, as the text import
    // refuses it: SQLite itself would keep it whole.
    const int32_t width = m_data->columns[size_t(column)].definedSize;
    // Counted in code points, not UTF-16 units, so a character outside the basic plane, which
    // takes two QChars, counts once against the declared width.
    const qsizetype length = text.toUcs4().size();
    if (type == adVarWChar && width > 0 && length > width) {
        message = QStringLiteral("“%1”的数据有%2个字符，超过该字段可以保存的%3个字符。").arg(caption).arg(length).arg(width);
        return false;
    }
    out = DbValue(text.toStdString());
    return true;
}

// NULL passes, so a coded cell can be cleared, and so does everything in a column whose list is
// absent or not offered. The check uses the column's current entries, not the maps kept by kind.
bool RecordsetTableModel::isListValue(int column, const DbValue& value) const
{
    auto list = m_valueLists.find(column);
    if (value.isNull() || list == m_valueLists.end() || !list->second.offers)
        return true;
    // A list of descriptions alone (a layer's density, "松散") only suggests words: the column is
    // free text. A coded list names every value its column holds.
    bool coded = false;
    // One entry whose value differs from its whole text, such as a code followed by a tab and a
    // description, makes the entire list coded.
    for (const QString& entry : list->second.entries)
        coded = coded || QString::fromStdString(CodedValueLists::EntryValue(entry.toStdString())) != entry.trimmed();
    if (!coded)
        return true;
    const bool number = value.type() == DbValue::Type::Integer || value.type() == DbValue::Type::Real;
    const std::string text = QString::fromStdString(value.toText()).trimmed().toStdString();
    for (const QString& entry : list->second.entries) {
        const std::string entryValue = CodedValueLists::EntryValue(entry.toStdString());
        double entryNumber = 0;
        // Numbers are compared as numbers, so a stored 1.0 matches the entry value "1"; text must
        // equal the entry value exactly once its outer blanks are trimmed.
        if (number ? NumberFormat::Parse(entryValue, entryNumber) && entryNumber == value.toDouble()
                   : entryValue == text)
            return true;
    }
    return false;
}

bool RecordsetTableModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (!index.isValid() || role != Qt::EditRole || !(flags(index) & Qt::ItemIsEditable))
        return false;
    DbValue converted;
    QString message;
    if (!convertText(index.column(), value.toString(), converted, message)) {
        emit dataError(message);
        return false;
    }
    // Mend: a coded cell takes only a value of its list; a typed number outside it was stored
    // without a word and then named no classification row.
    if (!isListValue(index.column(), converted)) {
        emit dataError(QStringLiteral("“%1”的数据必须是下拉列表中的一项。").arg(columnCaption(index.column())));
        return false;
    }
    // Text equal to what the editor was given succeeds without opening a pending edit, so leaving
    // a cell unchanged causes no write and no cellEdited.
    if (value.toString() == data(index, Qt::EditRole).toString())
        return true;
    if (!setValue(index.row(), index.column(), converted, true))
        return false;
    emit cellEdited(index.row(), index.column());
    return true;
}

// The entry point for program writes as well as for setData: it neither converts nor checks the
// value against a list, and nothing reaches the database until commitPendingEdit. False means the
// value was not taken, either for a bad position or read-only state or because another row's
// pending edit could not be written.
bool RecordsetTableModel::setValue(int row, int column, const DbValue& newValue, bool userEdit)
{
    if (!m_data || m_readOnly || column < 0 || column >= columnCount() || row < 0 || row >= rowCount())
        return false;
    if (m_pendingRow >= 0 && m_pendingRow != row) {
        // One row is in edit at a time; the grid commits before it moves, so this is a program
        // write to another row: that row's edit is written first.
        if (!commitPendingEdit())
            return false;
    }
    m_pendingRow = row;
    m_pendingValues[column] = newValue;
    // Once a user has touched the row the flag stays set, even if later program writes follow in
    // the same edit.
    m_pendingUserEdit = m_pendingUserEdit || userEdit;
    if (userEdit) {
        // Erasing before appending keeps each column once, ordered by its latest edit: editing
        // columns 2, 5, 2 leaves 5, 2. refusedColumn searches this list from the end.
        std::erase(m_pendingUserColumns, column);
        m_pendingUserColumns.push_back(column);
    }
    const QModelIndex cell = index(row, column);
    emit dataChanged(cell, cell, {Qt::DisplayRole, Qt::EditRole});
    // A new kind (soil to rock) describes the row's coded cells of that kind anew.
    for (const auto& [listColumn, list] : m_valueLists) {
        if (list.kindColumn == column)
            emit dataChanged(index(row, listColumn), index(row, listColumn), {Qt::DisplayRole});
    }
    return true;
}

bool RecordsetTableModel::allowAppend() const
{
    return m_allowAppend && !m_readOnly && m_data && !m_data->updateTable.empty();
}

void RecordsetTableModel::setReadOnly(bool readOnly)
{
    if (m_readOnly == readOnly)
        return;
    // An edit already pending is kept, and commitPendingEdit can still write it, since it does not
    // look at this flag; setValue, appendRow and removeRows refuse from here on.
    m_readOnly = readOnly;
    // The grid asks the flags again: open editors are refused from now on.
    if (rowCount() > 0 && columnCount() > 0)
        emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
}

int RecordsetTableModel::appendRow()
{
    if (!allowAppend())
        return -1;
    // The earlier edit goes first because it may itself be a new row, and storing it moves the
    // index at which the next one belongs.
    if (hasPendingEdit() && !commitPendingEdit())
        return -1;
    const int row = storedRowCount();
    beginInsertRows(QModelIndex(), row, row);
    m_pendingRow = row;
    m_pendingNew = true;
    // Defaults are not user edits: they go straight into the pending values, leaving the user flag
    // off and the user columns empty.
    m_pendingUserEdit = false;
    m_pendingValues.clear();
    m_pendingUserColumns.clear();
    for (const auto& [column, value] : m_newRowDefaults) {
        if (column >= 0 && column < columnCount())
            m_pendingValues[column] = value;
    }
    endInsertRows();
    return row;
}

// Writes the pending row through the recordset. With nothing pending it succeeds at once; on
// failure the pending values stay in place, so the user can correct them and commit again, or
// discard them.
bool RecordsetTableModel::commitPendingEdit()
{
    if (!hasPendingEdit())
        return true;
    if (!m_recordset || !m_data) {
        clearPending();
        return true;
    }
    const int row = m_pendingRow;
    const bool wasNew = isNewRow(row);
    QStringList changedFields;
    for (const auto& [column, value] : m_pendingValues) {
        // Compared with storedValue, because value() would return the pending value itself, and
        // before the write, while the stored row is still the old one. A new row reports no
        // changed fields.
        if (!wasNew && value != storedValue(row, column))
            changedFields << QString::fromStdString(fieldName(column));
    }
    bool written = true;
    if (wasNew) {
        written = m_recordset->AddNew();
    } else {
        // Recordset positions start at 1 and model rows at 0.
        m_recordset->SetAbsolutePosition(row + 1);
        m_recordset->Edit();
    }
    if (written) {
        for (const auto& [column, value] : m_pendingValues) {
            if (!m_recordset->SetValue(column, value)) {
                written = false;
                break;
            }
        }
        // Update runs only if every value was accepted; one refused value cancels the whole row
        // instead of writing part of it.
        if (written)
            written = m_recordset->Update();
        else
            m_recordset->CancelUpdate();
    }
    if (!written) {
        // Kept as well as emitted, because refusedColumn later searches this text for the column
        // at fault.
        m_lastError = QString::fromStdString(m_recordset->GetLastErrorString());
        emit commitFailed(m_lastError);
        return false;
    }
    // A new row now sits in the recordset's rows at the same index.
    clearPending();
    emit dataChanged(index(row, 0), index(row, columnCount() - 1), {Qt::DisplayRole, Qt::EditRole});
    if (wasNew)
        emit headerDataChanged(Qt::Vertical, row, row);
    emit rowCommitted(row, changedFields);
    return true;
}

void RecordsetTableModel::discardPendingEdit()
{
    if (!hasPendingEdit())
        return;
    const int row = m_pendingRow;
    // m_pendingNew stays true until beginRemoveRows has run, since rowCount() counts the new row
    // by it; clearing it with the rest would shrink the model before the removal is announced.
    if (m_pendingNew) {
        // The edit is gone before the row goes, so nobody tries to write it while it is removed.
        m_pendingRow = -1;
        m_pendingValues.clear();
        m_pendingUserColumns.clear();
        m_pendingUserEdit = false;
        beginRemoveRows(QModelIndex(), row, row);
        m_pendingNew = false;
        endRemoveRows();
        return;
    }
    clearPending();
    emit dataChanged(index(row, 0), index(row, columnCount() - 1), {Qt::DisplayRole, Qt::EditRole});
}

// Deletes row by row, so a refusal part way returns false with the rows below it already gone from
// both database and view. A pending edit on a deleted row is dropped with it.
bool RecordsetTableModel::removeRows(int row, int count, const QModelIndex& parent)
{
    if (m_readOnly || parent.isValid() || row < 0 || count <= 0 || row + count > rowCount() || !m_recordset)
        return false;
    // From the last row up, so the positions of the rows still to go stay valid.
    for (int r = row + count - 1; r >= row; --r) {
        // The new row was never stored, so nothing is deleted from the recordset;
        // discardPendingEdit announces its removal itself.
        if (isNewRow(r)) {
            discardPendingEdit();
            continue;
        }
        m_recordset->SetAbsolutePosition(r + 1);
        // Mend: the row leaves the view only once the database has deleted it; a refused delete
        // used to be announced as a removal and then reset the view, losing the selection and
        // the pending edit. The view keeps seeing the old row count until the removal is announced.
        m_announcedRowCount = rowCount();
        if (!m_recordset->Delete()) {
            m_announcedRowCount = -1;
            m_lastError = QString::fromStdString(m_recordset->GetLastErrorString());
            emit commitFailed(m_lastError);
            return false;
        }
        beginRemoveRows(QModelIndex(), r, r);
        // The pending edit follows its row: with an edit on row 7, deleting row 4 moves it to 6.
        // Otherwise its values would appear on, and be written to, the next row.
        if (m_pendingRow == r)
            clearPending();
        else if (m_pendingRow > r)
            --m_pendingRow;
        m_announcedRowCount = -1;
        endRemoveRows();
    }
    return true;
}

RecordsetTableModel::DisplayMap RecordsetTableModel::displayMapOf(const QStringList& entries)
{
    DisplayMap display;
    // Remembers values already found twice. Without it a third entry of the same value would find
    // the map empty again and be inserted as if it were unique.
    QSet<QString> shared;
    for (const QString& entry : entries) {
        const QString value = QString::fromStdString(CodedValueLists::EntryValue(entry.toStdString()));
        if (value.isEmpty() || shared.contains(value))
            continue;
        if (display.contains(value)) {
            // Two entries of one value (soil and rock levels in one list): which one a cell
            // means is not known, so the cell shows its value alone.
            display.remove(value);
            shared.insert(value);
            continue;
        }
        // "1  <TAB>垂直孔" is shown "1 垂直孔"; an entry that is its value alone is shown as it is.
        QString shown = entry.trimmed();
        shown.replace(QLatin1Char('\t'), QLatin1Char(' '));
        const QString rest = shown.mid(value.size()).trimmed();
        display.insert(value, rest.isEmpty() ? value : value + QLatin1Char(' ') + rest);
    }
    return display;
}

// Tries the map of the row's kind, then the one registered under an empty kind, then the column's
// own list. The kind is read through value(), so a pending change of kind already counts. The
// reference points into the stored list and holds only until that list changes.
const RecordsetTableModel::DisplayMap& RecordsetTableModel::displayMapFor(const ValueList& list, int row) const
{
    if (list.kindColumn < 0)
        return list.display;
    auto own = list.displayByKind.constFind(cellText(value(row, list.kindColumn)));
    if (own == list.displayByKind.constEnd())
        own = list.displayByKind.constFind(QString());
    return own != list.displayByKind.constEnd() ? own.value() : list.display;
}

// Announces DisplayRole alone: a list changes how a code is worded, not the value a cell holds.
void RecordsetTableModel::emitColumnChanged(int column)
{
    if (m_data && column >= 0 && column < columnCount() && rowCount() > 0)
        emit dataChanged(index(0, column), index(rowCount() - 1, column), {Qt::DisplayRole});
}

void RecordsetTableModel::setColumnValueList(int column, const QStringList& entries, bool offers)
{
    // The entries by kind stay: the column's own list changes with the current row.
    ValueList& list = m_valueLists[column];
    list.entries = entries;
    list.offers = offers;
    list.display = displayMapOf(entries);
    emitColumnChanged(column);
}

// Adds the wording for one kind; repeated calls build up the kinds, and a repeated kind replaces
// its map. All kinds of a column share one kind column, the last one given. The entries offered
// for choosing are left alone.
void RecordsetTableModel::setColumnKindList(int column, int kindColumn, const QString& kind, const QStringList& entries)
{
    if (kindColumn < 0)
        return;
    ValueList& list = m_valueLists[column];
    list.kindColumn = kindColumn;
    list.displayByKind.insert(kind, displayMapOf(entries));
    emitColumnChanged(column);
}

QStringList RecordsetTableModel::columnValueList(int column) const
{
    auto list = m_valueLists.find(column);
    return list != m_valueLists.end() ? list->second.entries : QStringList();
}

bool RecordsetTableModel::columnOffersValueList(int column) const
{
    auto list = m_valueLists.find(column);
    return list != m_valueLists.end() && list->second.offers && !list->second.entries.isEmpty();
}

// Creates an empty list if the column had none, which columnOffersValueList still reports as not
// offered. Nothing is signalled, since the displayed wording does not depend on this flag.
void RecordsetTableModel::setColumnOffersValueList(int column, bool offers)
{
    m_valueLists[column].offers = offers;
}

// Sends no dataChanged, unlike the setters, so the caller has to see to the repaint, for instance
// by setting a recordset afterwards.
void RecordsetTableModel::clearValueLists()
{
    m_valueLists.clear();
}

// Forgets the edit without any signal. When a new row is pending this also lowers rowCount() by
// one, so it belongs inside a reset or removal, or after the recordset has taken the row in.
void RecordsetTableModel::clearPending()
{
    m_pendingRow = -1;
    m_pendingNew = false;
    m_pendingUserEdit = false;
    m_pendingValues.clear();
    m_pendingUserColumns.clear();
}

// Picks the column to send the user back to after a refused write. It needs the pending edit still
// in place, as clearing it empties the list of user columns; columns filled only by defaults or
// program writes are not considered.
int RecordsetTableModel::refusedColumn() const
{
    // SQLite names the columns of a refused key or check ("UNIQUE constraint failed:
    // g_ZuanKong.GongChengXuHao, ..."); a trigger's refusal names what it likes.
    auto named = [this](int column) {
        const QString field = QString::fromStdString(fieldName(column));
        for (qsizetype at = m_lastError.indexOf(field, 0, Qt::CaseInsensitive); at >= 0;
             at = m_lastError.indexOf(field, at + 1, Qt::CaseInsensitive)) {
            const qsizetype end = at + field.size();
            const auto word = [this](qsizetype i) { return m_lastError.at(i).isLetterOrNumber() || m_lastError.at(i) == u'_'; };
            // Only whole words count, with the underscore as part of a word: in the message above,
            // GongChengXuHao matches after the dot, while a field called ZuanKong would not match
            // inside g_ZuanKong.
            if ((at == 0 || !word(at - 1)) && (end == m_lastError.size() || !word(end)))
                return true;
        }
        return false;
    };
    for (auto it = m_pendingUserColumns.rbegin(); it != m_pendingUserColumns.rend(); ++it) {
        if (named(*it))
            return *it;
    }
    // When the message names none of the edited columns, the latest one edited is the best guess;
    // -1 means the user edited nothing in this row.
    return m_pendingUserColumns.empty() ? -1 : m_pendingUserColumns.back();
}
