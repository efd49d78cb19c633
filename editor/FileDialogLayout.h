#pragma once
// FileDialogLayout: the size of the program's file and folder dialogs (Qt's own dialog) and their
// type column. Qt opens the dialog narrow, so its detail columns were cut ("120…KiB" for a size):
// the size, type and date columns take the width of their texts, the name the rest, and the
// dialog opens wide enough for a name beside them (within the screen). The type column names a
// folder "文件夹" and a file by its extension ("MDB 文件"), not in English.

class QFileDialog;

class FileDialogLayout
{
public:
    // Width the dialog opens with at least, in pixels (less on a narrower screen).
    static constexpr int kMinWidth = 860;
    static constexpr int kMinHeight = 500;

    // Applies the layout and the type names above to dialog before it is shown.
    static void Fit(QFileDialog& dialog);
};
