// The game's container registrations, in their fixed order: seven storage utilities, the progress,
// level and guide models, then the rules system. The level sits on top of the rules, so it owns
// the list. Install before the container's first access.
#pragma once

class App;

// Registers the eleven entries into app (App::SetArchitecture takes this).
void RegisterTambleroxArchitecture(App& app);

// App::SetArchitecture(RegisterTambleroxArchitecture).
void InstallTambleroxArchitecture();

// Sends design events to analytics.jsonl in the data folder, stamped with the launch count.
// The game and the simulator call this at start-up; tests install their own service instead.
void InstallLocalAnalytics();
