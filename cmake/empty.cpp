// Keeps the engine library buildable while a folder has no sources yet.
