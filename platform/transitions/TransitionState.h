// What one transition keeps from step to step. The caller creates one state
// per transition (a picture change or a preview run) and passes it to every
// step of it: the random patterns of an effect (shreds, dissolves, random
// bars...) are drawn from the state's seed at the first step and reused, so a
// pattern stays where it is while the transition runs. A new seed gives a new
// pattern. The state also owns the worker threads that share out the rows of
// large steps: they are started at the first such step and stopped when the
// state is dropped. One thread at a time may draw with a state; states of
// different transitions may be drawn with side by side.
#pragma once

#include <cstdint>
#include <memory>

namespace transitions {
struct TEffectCache;
}

class TTransitionState {
public:
    explicit TTransitionState(uint64_t seed = 0);
    ~TTransitionState();
    TTransitionState(TTransitionState&&) noexcept;
    TTransitionState& operator=(TTransitionState&&) noexcept;
    TTransitionState(const TTransitionState&) = delete;
    TTransitionState& operator=(const TTransitionState&) = delete;

    uint64_t Seed() const { return FSeed; }

    // The effects' own patterns, scratch buffers and worker threads (used
    // inside the transitions module only).
    transitions::TEffectCache& Cache() { return *FCache; }

private:
    uint64_t FSeed;
    std::unique_ptr<transitions::TEffectCache> FCache;
};
