// The unit the precompiled headers are made with; it holds no code of its own.
