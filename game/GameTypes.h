#pragma once
// Makes every game behaviour known to content by name.
void RegisterGameTypes();
