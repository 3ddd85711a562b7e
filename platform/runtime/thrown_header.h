// The record the C++ runtime keeps in front of every thrown object, as the
// C++ ABI for Itanium (which GCC follows on x86) lays it out, with the
// reference count in front that lets a std::exception_ptr share an
// exception. The runtime finds it just before the object, so whoever
// allocates exceptions must leave exactly this much room there; nothing
// here reads or writes its fields.
#pragma once

#include <unwind.h>

#include <exception>
#include <typeinfo>

namespace platform::runtime {

struct ThrownException {
  const std::type_info* exceptionType;
  void (*exceptionDestructor)(void*);
  void (*unexpectedHandler)();
  std::terminate_handler terminateHandler;
  ThrownException* nextException;
  int handlerCount;
  int handlerSwitchValue;
  const unsigned char* actionRecord;
  const unsigned char* languageSpecificData;
  _Unwind_Ptr catchTemp;
  void* adjustedPtr;
  _Unwind_Exception unwindHeader;
};

// In front of an object thrown by `throw`.
struct SharedThrownException {
  int referenceCount;
  ThrownException exception;
};

// What std::rethrow_exception throws: a record of its own that points at
// the exception it throws again, with the same tail as ThrownException.
struct DependentException {
  void* primaryException;
  void (*padding)(void*);
  void (*unexpectedHandler)();
  std::terminate_handler terminateHandler;
  ThrownException* nextException;
  int handlerCount;
  int handlerSwitchValue;
  const unsigned char* actionRecord;
  const unsigned char* languageSpecificData;
  _Unwind_Ptr catchTemp;
  void* adjustedPtr;
  _Unwind_Exception unwindHeader;
};

static_assert(sizeof(DependentException) == sizeof(ThrownException),
              "the runtime reads either record through the same tail");

}  // namespace platform::runtime
