#pragma once
// Every message box of the program goes through this interface: the window
// shows a modal box titled "Korvelin", the batch program writes to stderr and
// tests record the texts and answer questions from a script.
#include <string>

class Messages {
public:
    virtual ~Messages() = default;
    // A notice with an OK button.
    virtual void Notice(const std::string& text) = 0;
    // A question with Yes and No; true means Yes.
    virtual bool Question(const std::string& text) = 0;

    enum class Answer { Yes, No, Cancel };
    // A question with Yes, No and Cancel (whether a modified document is to
    // be saved before it is closed). Without its own box: Question's Yes/No.
    virtual Answer QuestionYesNoCancel(const std::string& text)
    {
        return Question(text) ? Answer::Yes : Answer::No;
    }
};
