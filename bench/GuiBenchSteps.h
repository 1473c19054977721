// One configuration of the GUI benchmark, run in a process of its own.
#pragma once

struct StepInfo {
    const char* key;
    const char* label;
    double goal;          // at 1 MiB, in ms (memory: multiple); 0 for none
    double goal16;        // at 16 MiB; 0 for none
    const char* goalText; // as printed
};

// Every step in the order of the table.
const StepInfo* StepsBegin();
const StepInfo* StepsEnd();
struct StepRange {
    const StepInfo* begin() const { return StepsBegin(); }
    const StepInfo* end() const { return StepsEnd(); }
};
inline StepRange Steps() {
    return {};
}

struct ChildConfig {
    bool stock;  // a bare QPlainTextEdit instead of the main window
    int mib;     // the plain text's size in Mi code units
    bool code;   // the code field rather than the text field
    bool lines;  // "Lines" checked
    bool wrap;   // lines wrap at the field's width
    bool strong; // "Strong" checked: the strong cipher (the window only)
};

// Prints "key value" for every step as it finishes; returns the exit status.
int RunSteps(const ChildConfig& config);
