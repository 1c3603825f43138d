/*
 * Passes text to and from Qt's application clipboard, which each call fetches anew, so a
 * QGuiApplication must exist first.
 */
#include "platform/ui/Clipboard.h"

#include <QClipboard>
#include <QGuiApplication>

namespace ui {

void Clipboard::setText(const QString& text)
{
    QClipboard* c = QGuiApplication::clipboard();
    c->clear();
    c->setText(text);
}

QString Clipboard::text()
{
    return QGuiApplication::clipboard()->text();
}

void Clipboard::clear()
{
    QGuiApplication::clipboard()->clear();
}

} // namespace ui
