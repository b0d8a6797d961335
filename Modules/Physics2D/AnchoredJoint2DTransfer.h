#pragma once
#include "Modules/Physics2D/AnchoredJoint2D.h"
#include "Runtime/BaseClasses/ObjectTransfer.h"

// The rooted transfers of the anchored joint and of its kinds. They share class version 4; data from before
// it had no automatic connected anchor.
template <class Joint> void TransferAnchoredJointRoot(Joint& joint, TypeTreeGenerateTransfer& transfer)
{
    TransferObjectRoot(joint, transfer);
    transfer.SetVersion(4);
    joint.TransferFields(transfer);
    transfer.EndTransfer();
}

template <class Joint> void TransferAnchoredJointRoot(Joint& joint, ConvertingReadTransfer& transfer)
{
    if (!TransferObjectRoot(joint, transfer))
        return;
    transfer.SetVersion(4);
    joint.TransferFields(transfer);
    if (transfer.IsVersionAtMost(3))
        joint.m_AutoConfigureConnectedAnchor = false;
    transfer.EndTransfer();
}
