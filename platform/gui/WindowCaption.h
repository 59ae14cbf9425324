// Window captions. The window system takes a caption in one request of
// limited size: X11 without its big-requests extension takes 256 KB at
// most, with it 16 MB, and a longer one breaks the program's display
// connection, which ends the program. A caption that carries outside text
// (a project's title, a file's name, a designed window's caption) is set
// through here and cut to kMaxCaptionChars characters, more than any title
// bar shows and far below every window system's limit.
#pragma once

#include <QString>

class QWidget;

inline constexpr qsizetype kMaxCaptionChars = 1024;

// The text cut to kMaxCaptionChars characters (a character outside the
// basic plane is never cut in two); shorter text unchanged.
QString CaptionText(const QString& text);

// Sets the window's caption to CaptionText(text).
void SetWindowCaption(QWidget& window, const QString& text);
