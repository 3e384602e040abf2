// bndpack OUT FILE...: packs files into an archive, each under its own file name (or under NAME
// when given as NAME=FILE), in the order given.
#include "bnd_writer.h"

#include <cstdio>
#include <fstream>
#include <iterator>

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: bndpack OUT [NAME=]FILE...\n");
        return 2;
    }
    std::vector<BndMember> members;
    for (int i = 2; i < argc; ++i) {
        std::string arg = argv[i];
        std::string name, path;
        const size_t eq = arg.find('=');
        if (eq != std::string::npos) {
            name = arg.substr(0, eq);
            path = arg.substr(eq + 1);
        } else {
            path = arg;
            const size_t slash = path.find_last_of('/');
            name = slash == std::string::npos ? path : path.substr(slash + 1);
        }
        std::ifstream in(path, std::ios::binary);
        if (!in) {
            std::fprintf(stderr, "bndpack: cannot read %s\n", path.c_str());
            return 1;
        }
        BndMember m;
        m.name = name;
        m.data.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        members.push_back(std::move(m));
    }
    if (!WriteArchive(argv[1], members)) {
        std::fprintf(stderr, "bndpack: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
