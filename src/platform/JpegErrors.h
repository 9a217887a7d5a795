#pragma once
// The error manager both JPEG directions share. The library reports fatal
// errors through error_exit, whose default ends the process: ours formats
// the message and jumps back into the call that started the work. Warnings
// still give a picture and are not printed.
#include <csetjmp>
#include <cstdio>

#include <jpeglib.h>

namespace jpeg_errors {

struct TJpegError {
    jpeg_error_mgr Pub;
    std::jmp_buf Jump;
    char Message[JMSG_LENGTH_MAX];
};

inline void JpegErrorExit(j_common_ptr Info)
{
    auto* e = reinterpret_cast<TJpegError*>(Info->err);
    (*Info->err->format_message)(Info, e->Message);
    std::longjmp(e->Jump, 1);
}

inline void JpegSilent(j_common_ptr) {}

} // namespace jpeg_errors
