// A header set's own file: it compiles nothing but the precompiled headers it includes.
