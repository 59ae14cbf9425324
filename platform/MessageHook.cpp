#include "MessageHook.h"

#include <cstdio>
#include <utility>

namespace {
TMessageHook& Hook() {
    static TMessageHook hook;
    return hook;
}
}  // namespace

TMessageHook SetMessageHook(TMessageHook hook) { return std::exchange(Hook(), std::move(hook)); }

void ShowEngineMessage(TMsgKind kind, const std::string& text) {
    if (Hook()) {
        Hook()(kind, text);
        return;
    }
    std::fprintf(stderr, "%s\n", text.c_str());  // no program hook: at least leave a trace
}
