// The one way a playing window starts its engine on a project.
#pragma once

#include <functional>

class TAnimEngine;
class TProject;

// Binds the project, drops any overlay of an earlier run, starts the run
// (the still picture in the output, phases at their first step) and puts
// snow or rain over it when the project has them. onBound runs once the
// project is bound, before the start (the player notes its load stage).
void StartEngine(TAnimEngine& engine, TProject& project, const std::function<void()>& onBound = {});
