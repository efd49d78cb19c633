#pragma once
// CTQ_MainDoc: the document of one table window. It is made for one table command and binds
// itself to that command's table: the table name of its title and the command's open flag. Whether
// the window shows the template rows is the command's entry's (the application puts it into the
// view's request). It holds no rows; the view (the table editor) reads them.

#include "db/ProjectCatalogueLists.h"

#include <string>

class IMessageService;

class CTQ_MainDoc
{
public:
    CTQ_MainDoc(IMessageService& messages, TableCommand::Entry table)
        : m_messages(messages), m_table(std::move(table))
    {
    }

    // Takes the command's title as the document's title and binds its table.
    bool OnNewDocument();
    // The table name of the title (g_CurrentTableName mirrors it) and the command's open flag; a
    // standard command also raises g_bShowTemplateRows, which nothing reads. A title missing from
    // the title map is reported as "%s打开失败!" and gives an empty table name.
    void BindTable();
    // The database table of title: its entry in the title map; "" with the message above when missing.
    std::string LookupTableName(const std::string& title);

    // The command the window was opened with.
    const TableCommand::Entry& Table() const { return m_table; }
    const std::string& GetTitle() const { return m_strTitle; }
    const std::string& GetTableName() const { return m_strTableName; }

private:
    IMessageService& m_messages;
    TableCommand::Entry m_table;
    std::string m_strTitle;
    std::string m_strTableName;
};
