#pragma once
// Shows the message service's requests as modal message boxes.
void InstallMessageBoxHandler();
