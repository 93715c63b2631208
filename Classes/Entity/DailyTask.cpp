/*
 * Fills one day plan from its row. The lists are read independently: nothing here makes Demands or
 * Models as long as CustomerCount.
 */
#include "Entity/DailyTask.h"

#include "Data/ConfigRow.h"

DailyTask::DailyTask(const rapidjson::Value& row, const std::string& source) {
    ConfigRow r(row, source);
    ID = r.getInt("ID");
    Name = r.getText("Name");
    CustomerCount = r.getInt("CustomerCount");
    Demands = r.getList("Demands");
    IsRandom = r.getFlag("IsRandom");
    Models = r.getList("Models");
    BeforeMustTasks = r.getList("BeforeMustTasks");
    BeforeRandomTask = r.getList("BeforeRandomTask");
    AfterTask = r.getList("AfterTask");
}
