#pragma once
// The script of a recording fake: answers given in order, each a value or nullopt for a cancel;
// once the script is used up every answer is a cancel.

#include <deque>
#include <optional>
#include <vector>

template <class T>
class ScriptedAnswers
{
public:
    void assign(std::vector<std::optional<T>> answers) { m_answers.assign(answers.begin(), answers.end()); }

    std::optional<T> next()
    {
        if (m_answers.empty())
            return std::nullopt;
        std::optional<T> answer = std::move(m_answers.front());
        m_answers.pop_front();
        return answer;
    }

private:
    std::deque<std::optional<T>> m_answers;
};
