#pragma once
// The plan of one working day ("config/DailyTask.json"). Days above 18 use
// row 18.
#include <string>
#include <vector>

#include <rapidjson/fwd.h>

class DailyTask {
public:
    // One element of "config/DailyTask.json"; a missing key gives its default, a value of the
    // wrong kind reads as absent (one log line naming `source` and the key).
    explicit DailyTask(const rapidjson::Value& row, const std::string& source = "config/DailyTask.json");
    virtual ~DailyTask() = default;

    int ID = 0;                         // day number
    std::string Name;                   // label
    int CustomerCount = 0;              // customers of the day
    std::vector<int> Demands;           // order kinds in turn: 1 plain, 2 medal card, 3 delivery
    bool IsRandom = false;              // set: kinds and recipes drawn at random
    std::vector<int> Models;            // Model ids, in turn or drawn from
    std::vector<int> BeforeMustTasks;   // first entry 1: sweep the floor first
    std::vector<int> BeforeRandomTask;  // Module ids; one is the chore before opening
    std::vector<int> AfterTask;         // Module ids of the chores after the last customer
};
