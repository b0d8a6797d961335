#pragma once
#include <cstdint>
#include "Platform/VO2ROD/CorlibTypes.h"
#include "VuruzEngine/CoreModule/EngineObjects.h"

// Script classes of the serialization-layout tests, in image "SerializationTests.dll", written as the
// compiler would lay out:
//   [Serializable] class Inner { public float x; }
//   [Serializable] class Node { public Node next; public int id; }
//   enum Mood : int; enum Wide : long;  delegate void Callback();
//   class Holder : MonoBehaviour, ISerializationCallbackReceiver { public int a; [SerializeField] Inner b;
//       public List<Inner> list; public GameObject go; int c; OnBeforeSerialize(); OnAfterDeserialize(); }
//   class Fields : MonoBehaviour { the filter's cases, one field each; then fields of a serializable class
//       from an unlisted image, of an abstract serializable class and of a core-library class }
//   [SerializePrivateVariables] class PrivateFields : MonoBehaviour { int hidden; public int shown; }
//   class Arrays : MonoBehaviour { public int[] numbers; public Inner[] inners; public List<int> ints;
//       public GameObject[] objects; public Mood[] moods; public Callback[] callbacks; }
//   struct IntBuffer { public int FixedElementField; }  struct LongBuffer { public long FixedElementField; }
//   [Serializable] struct Packed { fixed int data[4]; fixed long wide[2]; public int count; }
//   class BufferHolder : MonoBehaviour { public Packed packed; }
//   class BaseScript : MonoBehaviour { public int baseValue; }  class DerivedScript : BaseScript { public int ownValue; }
//   [Serializable] class CycleA { public CycleB b; }  [Serializable] class CycleB { public CycleA a; }
//   class CycleHolder : MonoBehaviour { public CycleA first; public CycleA second; }
#define VUZ_SERIALIZATION_TEST_IMAGE "SerializationTests.dll"

VO2ROD_DECLARE_CLASS(SerTests_Inner);
VO2ROD_DECLARE_CLASS(SerTests_Node);
VO2ROD_DECLARE_CLASS(SerTests_Holder);
VO2ROD_DECLARE_CLASS(SerTests_Fields);
VO2ROD_DECLARE_CLASS(SerTests_PrivateFields);
VO2ROD_DECLARE_CLASS(SerTests_Arrays);
VO2ROD_DECLARE_CLASS(SerTests_BufferHolder);
VO2ROD_DECLARE_CLASS(SerTests_DerivedScript);
VO2ROD_DECLARE_CLASS(SerTests_CycleB);
VO2ROD_DECLARE_CLASS(SerTests_CycleHolder);
