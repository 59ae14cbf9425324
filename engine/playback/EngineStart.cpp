/*
 * Starts an engine in a fixed order: project bound, callback run, weather off, engine started,
 * weather on when WeatherType is above 0.
 */
#include "EngineStart.h"

#include "uAnimEngine.h"
#include "uOVProject.h"

void StartEngine(TAnimEngine& engine, TProject& project, const std::function<void()>& onBound) {
    engine.SetProject(project);
    if (onBound) onBound();
    engine.SetWeather(false);
    engine.Start();
    engine.SetWeather(project.WeatherParam.WeatherType > 0);
}
