#pragma once
// Makes every game behaviour known to content by name.
void RegisterGameTypes();
// The game's and every engine part's types the content may name; safe to call more than once.
void RegisterAllTypes();
