vertex section before any
#type vertex
#version 450
void main() {}
#type  fragment
#type
#typevertex
#type geometry