/*
 * Fills a QPalette with fixed dark greys, the accent being the one colour that varies. Each role
 * is first set for all colour groups at once, and a last pass dims text in the disabled group
 * alone.
 */
#include "platform/look/DarkPalette.h"

namespace platform::look {

QPalette darkPalette(const QColor& accent) {
    QPalette palette;
    const QColor window(37, 39, 44);
    const QColor base(25, 27, 31);
    const QColor text(232, 234, 237);
    const QColor dimmed(140, 144, 150);
    // Light enough for 4.5:1 on the fields and panels that show a placeholder.
    const QColor placeholder(165, 169, 175);
    palette.setColor(QPalette::Window, window);
    palette.setColor(QPalette::WindowText, text);
    palette.setColor(QPalette::Base, base);
    palette.setColor(QPalette::AlternateBase, window);
    palette.setColor(QPalette::ToolTipBase, base);
    palette.setColor(QPalette::ToolTipText, text);
    palette.setColor(QPalette::PlaceholderText, placeholder);
    palette.setColor(QPalette::Text, text);
    palette.setColor(QPalette::Button, QColor(50, 53, 59));
    palette.setColor(QPalette::ButtonText, text);
    palette.setColor(QPalette::BrightText, Qt::white);
    palette.setColor(QPalette::Light, QColor(70, 74, 80));
    palette.setColor(QPalette::Midlight, QColor(58, 61, 67));
    palette.setColor(QPalette::Mid, QColor(44, 46, 51));
    palette.setColor(QPalette::Dark, QColor(20, 21, 24));
    palette.setColor(QPalette::Shadow, Qt::black);
    palette.setColor(QPalette::Highlight, accent);
    // Black whatever the accent, so selected text reads well only when the caller passes a fairly
    // light accent.
    palette.setColor(QPalette::HighlightedText, Qt::black);
    palette.setColor(QPalette::Link, accent);
    // This has to stay after the calls above: setting a role without a group writes the active,
    // inactive and disabled groups, so a later call would undo the dimming.
    for (const auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        palette.setColor(QPalette::Disabled, role, dimmed);
    return palette;
}

} // namespace platform::look
