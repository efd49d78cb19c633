#pragma once
// A project list for tests: records every offer and picks rows from a script.

#include "platform/IProjectChooser.h"
#include "support/ScriptedAnswers.h"

#include <cstddef>
#include <optional>
#include <vector>

class RecordingProjectChooser : public IProjectChooser
{
public:
    // Rows picked in order (0-based), or nullopt for cancel. With the script used up the user
    // cancels. A row outside the offer counts as a cancel and fails no check by itself.
    void script(std::vector<std::optional<std::size_t>> rows) { m_script.assign(std::move(rows)); }

    bool ChooseProject(const Offer& offer, Choice& choice) override
    {
        offers.push_back(offer);
        std::optional<std::size_t> row = m_script.next();
        if (!row || *row >= offer.codes.size())
            return false;
        choice.row = int(*row);
        choice.code = offer.codes[*row];
        choice.name = *row < offer.names.size() ? offer.names[*row] : std::string();
        choice.sourceIndex = *row < offer.sourceIndexes.size() ? offer.sourceIndexes[*row] : -2;
        return true;
    }

    // Every offer shown, in order.
    std::vector<Offer> offers;

private:
    ScriptedAnswers<std::size_t> m_script;
};
