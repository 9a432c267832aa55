/*
 * Guards one send at a time: beginSend() takes a copy of the text, and finishSend() compares
 * against it to decide whether the text may be cleared.
 */
#include "common/inputs/input_bar_state.h"

InputBarState::InputBarState(QObject *parent)
    : QObject(parent)
{
}

void InputBarState::setText(const QString &text)
{
    if (m_text == text)
        return;
    m_text = text;
    emit textChanged();
}

bool InputBarState::setOpen(bool open)
{
    const bool was = m_open;
    if (was != open) {
        m_open = open;
        emit openChanged();
    }
    return was;
}

bool InputBarState::beginSend()
{
    if (m_sending)
        return false;
    m_sending = true;
    m_sentText = m_text;
    emit sendingChanged();
    return true;
}

void InputBarState::finishSend(bool succeeded)
{
    if (!m_sending)
        return;
    m_sending = false;
    emit sendingChanged();
    if (!succeeded)
        return;
    // Words typed while the send was on the way were not sent: they stay.
    if (m_text == m_sentText)
        setText(QString());
    // Runs even when the text was edited and stays, since the attachments did go out.
    clearSent();
    emit cleared();
}
