#pragma once
// The program's file dialog for the core: IFileChooser on QFileDialog (Qt's own dialog, so it
// looks the same on every desktop), run through the application's dialog runner.

#include "app/DialogRunner.h"
#include "platform/IFileChooser.h"

#include <QStringList>

class QtFileChooser : public IFileChooser
{
public:
    // runner must outlive the chooser; parent may be null.
    explicit QtFileChooser(const DialogRunner& runner, QWidget* parent = nullptr) : m_runner(runner), m_parent(parent)
    {
    }

    bool ChooseFile(const Request& request, std::string& path) override;

    // The filter list of a request ("描述|*.a;*.b|All Files (*.*)|*.*||") as Qt's name filters
    // ("描述 (*.a *.b)", "所有文件 (*)"): a description that already ends with its patterns in
    // brackets shows them once; "*.*" matches every file, with or without a dot, and "All Files"
    // is Qt's own entry for every file in the language of Qt's translation (English without it).
    static QStringList ToNameFilters(const std::string& filter);

private:
    const DialogRunner& m_runner;
    QWidget* m_parent;
};
