#pragma once
// A project list for tests: records every offer and picks rows from a script.

#include "platform/IProjectChooser.h"

#include <cstddef>
#include <deque>
#include <optional>
#include <vector>

class RecordingProjectChooser : public IProjectChooser
{
public:
    // Rows picked in order (0-based), or nullopt for cancel. With the script used up the user
    // cancels. A row outside the offer counts as a cancel and fails no check by itself.
    void script(std::vector<std::optional<std::size_t>> rows) { m_rows.assign(rows.begin(), rows.end()); }

    bool ChooseProject(const Offer& offer, Choice& choice) override
    {
        offers.push_back(offer);
        if (m_rows.empty())
            return false;
        std::optional<std::size_t> row = m_rows.front();
        m_rows.pop_front();
        if (!row || *row >= offer.codes.size())
            return false;
        choice.code = offer.codes[*row];
        choice.name = *row < offer.names.size() ? offer.names[*row] : std::string();
        choice.sourceIndex = *row < offer.sourceIndexes.size() ? offer.sourceIndexes[*row] : -2;
        return true;
    }

    // Every offer shown, in order.
    std::vector<Offer> offers;

private:
    std::deque<std::optional<std::size_t>> m_rows;
};
