// The engine shows no window. Where project code must tell the user
// something (a header that cannot be read, a sound left out of a build), it
// calls ShowEngineMessage; each program installs a hook that shows a message
// box, and tests install one that records the text.
#pragma once

#include <functional>
#include <string>

enum class TMsgKind { Information, Warning, Error };

using TMessageHook = std::function<void(TMsgKind kind, const std::string& text)>;

// Installs the hook (an empty hook drops messages). Returns the previous one.
TMessageHook SetMessageHook(TMessageHook hook);
void ShowEngineMessage(TMsgKind kind, const std::string& text);
