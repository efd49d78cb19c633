#pragma once
// How the core asks the user something or tells them something: the program's message boxes
// (captions 警告, 提示, 信息 or the application title). The program implements it with
// QMessageBox; tests use a recording fake with scripted answers.

#include <string>

class IMessageService
{
public:
    enum class Buttons { Ok, OkCancel, YesNo, YesNoCancel, RetryCancel };
    enum class Icon { None, Information, Warning, Question, Error };
    enum class Answer { Ok, Cancel, Yes, No, Retry };

    virtual ~IMessageService() = default;

    // Shows text with caption and the given buttons; returns the button the user chose.
    // defaultButton is the button that Enter chooses.
    virtual Answer messageBox(const std::string& text, const std::string& caption, Buttons buttons = Buttons::Ok,
                              Icon icon = Icon::None, Answer defaultButton = Answer::Ok) = 0;
};
