// A company of two employees, for the targets that go through real procedures.
#pragma once

#include <memory>

#include "support/procedure_test.h"

namespace rqau::fuzz {

class SmallCompany final : public test::ProcedureTest {
public:
    // A copy of the first one that was made, where the database is a file: making the company
    // again took most of each input's time.
    static std::unique_ptr<SmallCompany> make();

    // Runs an unattended procedure on all employees, with `file` as the one that it may import.
    void run_with_file(std::string_view procedure, std::string_view record, std::string_view file);
    // Runs a web request whose program leaves `progress` in its interface file.
    void follow_web_request(std::string_view progress);

private:
    SmallCompany();
    explicit SmallCompany(const std::string& saved) : ProcedureTest(saved) {}

    void TestBody() override {}
};

}  // namespace rqau::fuzz
