#pragma once
// CTQ_MainDoc: the document of one table window. It knows the window's title and binds itself to
// the database table of that title: the table name, the open flag of the table's command and, for
// a standard-library table, that the window shows the template rows. It holds no rows; the view
// (the table editor) reads them.

#include <string>

class IMessageService;

class CTQ_MainDoc
{
public:
    explicit CTQ_MainDoc(IMessageService& messages) : m_messages(messages) {}

    // Takes g_CurrentTableTitle as the document's title and binds the table of that title.
    bool OnNewDocument();
    // Sets g_CurrentTableName from title and the open flag of its command; a standard command also
    // sets g_bShowTemplateRows. A title missing from the title map is reported as "%s打开失败!" and
    // gives an empty table name.
    void BindTable(const std::string& title);
    // The database table of title: its entry in the title map; "" with the message above when missing.
    std::string LookupTableName(const std::string& title);

    const std::string& GetTitle() const { return m_strTitle; }
    const std::string& GetTableName() const { return m_strTableName; }

private:
    IMessageService& m_messages;
    std::string m_strTitle;
    std::string m_strTableName;
};
