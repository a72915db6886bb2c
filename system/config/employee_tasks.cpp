#include "system/config/employee_tasks_classes.h"

#include "system/config/list_search.h"

namespace korvane {

void TQelEmployeeTasks::AddNewTask(std::string_view tag, std::string_view content,
                                   std::shared_ptr<IQelEmployeeTask>& item) {
  item = config::AppendNew<IQelEmployeeTask>(*this, "EmployeeTask", [&](IQelEmployeeTask& task) {
    task.SetTag(tag);
    task.SetContent(content);
  });
}

}  // namespace korvane
