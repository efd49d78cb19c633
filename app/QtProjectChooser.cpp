/*
 * Copies the offered project lists into a dialog, runs it through the injected runner, and copies
 * the chosen row back; choice stays untouched unless the dialog is accepted.
 */
#include "app/QtProjectChooser.h"

#include "app/CSelectProjectDialog.h"

bool QtProjectChooser::ChooseProject(const Offer& offer, Choice& choice)
{
    CSelectProjectDialog dialog(m_messages, m_parent);
    dialog.m_arrProjectCodes = offer.codes;
    dialog.m_arrProjectNames = offer.names;
    dialog.m_arrSourceIndexes = offer.sourceIndexes;
    dialog.m_arrStandards = offer.standards;
    dialog.m_arrRefusals = offer.refusals;
    if (m_runner(dialog) != QDialog::Accepted)
        return false;
    choice.sourceIndex = dialog.m_nChosenSourceIndex;
    choice.row = dialog.m_nChosenRow;
    choice.code = dialog.m_strChosenCode;
    choice.name = dialog.m_strChosenName;
    return true;
}
