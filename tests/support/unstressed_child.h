// The prefix of a shell command that starts a program without the suite's collector stress: the
// stress runs reach the whole program through one test (FrontEndScriptTest's first), and the
// others' program runs show screens, levels and refusals, not the collector.
#pragma once

inline constexpr const char* kUnstressedChild = "env -u BRINDLEX_GC_STRESS -u BRINDLEX_GC_AUDIT ";
