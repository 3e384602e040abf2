// A benchmark's goals told beside its figures, each marked when its figure is past it. A figure
// past its goal is reported, never a failure.
#pragma once

#include <cstdio>
#include <string>

// " (goal: at most 1.2)", then "  PAST THE GOAL" when the figure is above the goal.
inline std::string GoalAtMost(double figure, double goal) {
    char text[64];
    std::snprintf(text, sizeof text, " (goal: at most %g)%s", goal,
                  figure > goal ? "  PAST THE GOAL" : "");
    return text;
}

// The goals of the counters of one benchmark run, for its label: "goals: budget_percent at most
// 100", then "; PAST THE GOAL: budget_percent" when a counter is above its goal.
class CBenchGoals {
public:
    void AtMost(const char* counter, double figure, double goal) {
        char text[64];
        std::snprintf(text, sizeof text, "%s%s at most %g", m_goals.empty() ? "goals: " : ", ",
                      counter, goal);
        m_goals += text;
        if (figure > goal)
            m_past += (m_past.empty() ? "; PAST THE GOAL: " : ", ") + std::string(counter);
    }
    std::string Text() const { return m_goals + m_past; }

private:
    std::string m_goals;
    std::string m_past;
};
